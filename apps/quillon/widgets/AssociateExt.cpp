/*
 * Builds the box's two buttons and check box and turns their clicks into calls that register or
 * remove the association of FFileType. The check box holds the choice between one user and all
 * users: toggling it changes only the button icons, and each button handler reads it at the moment
 * of the click. The outcome comes back as a bool or an exception, and the handlers turn it into
 * message boxes.
 */
#include "apps/quillon/widgets/AssociateExt.h"

#include "foundation-legacy/MessageBoxes.h"
#include "foundation/ccAppData.h"
#include "foundation/csShell.h"
#include "foundation/csSystem.h"

#include <QCheckBox>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {
namespace {

// The mark of a command that needs administrator rights: a small blue and gold shield.
QIcon ShieldIcon() {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined contents, so it is cleared before the shield is painted over part
  // of it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shield;
  shield.moveTo(8, 1);
  shield.lineTo(14, 3);
  shield.cubicTo(14, 10, 11, 13, 8, 15);
  shield.cubicTo(5, 13, 2, 10, 2, 3);
  shield.closeSubpath();
  p.setPen(QPen(QColor(30, 60, 120), 1));
  p.setBrush(QColor(40, 100, 200));
  p.drawPath(shield);
  p.fillRect(QRectF(8, 2.5, 5.5, 6), QColor(240, 190, 40));
  p.fillRect(QRectF(3, 8.5, 5, 5), QColor(240, 190, 40));
  return QIcon(pixmap);
}

} // namespace

TAssociateFileExt::TAssociateFileExt(QWidget* parent) : QGroupBox(parent) {
  setTitle("Associate with...");
  btnAssociate = new QPushButton("Associate", this);
  btnAssociate->setObjectName("btnAssociate");
  btnAssociate->setToolTip("Associate this application with its files. When you double click a "
                           "file this program will automatically start and load that file.");
  btnAssociateDel = new QPushButton("Remove association", this);
  btnAssociateDel->setObjectName("btnAssociateDel");
  btnAssociateDel->setToolTip("Remove association");
  chkAllUsers = new QCheckBox("Do this for all users", this);
  chkAllUsers->setObjectName("chkAllUsers");
  chkAllUsers->setToolTip("Please note that if you want to do this for all users then you need "
                          "administrator/elevated rights.");
  for (QPushButton* b : {btnAssociate, btnAssociateDel})
    b->setMinimumSize(142, 25);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 10);
  layout->setSpacing(2);
  layout->addWidget(btnAssociate);
  layout->addWidget(btnAssociateDel);
  layout->addSpacing(14);
  layout->addWidget(chkAllUsers);
  setTabOrder(btnAssociate, btnAssociateDel);
  setTabOrder(btnAssociateDel, chkAllUsers);

  // The lambdas drop the bool that both signals carry, so the handlers take no arguments and can
  // also be called directly. Passing this as context ends the connections with the box.
  connect(chkAllUsers, &QCheckBox::toggled, this, [this] { chkAllUsersClick(); });
  connect(btnAssociate, &QPushButton::clicked, this, [this] { btnAssociateClick(); });
  connect(btnAssociateDel, &QPushButton::clicked, this, [this] { btnAssociateDelClick(); });
}

// Each dimension is raised on its own: a layout hint of 160 by 140 becomes 174 by 140.
QSize TAssociateFileExt::sizeHint() const { return QGroupBox::sizeHint().expandedTo({174, 129}); }

void TAssociateFileExt::chkAllUsersClick() {
  // A null icon takes the shield off again when the box is unchecked.
  const QIcon icon = chkAllUsers->isChecked() ? ShieldIcon() : QIcon();
  btnAssociate->setIcon(icon);
  btnAssociateDel->setIcon(icon);
}

void TAssociateFileExt::btnAssociateClick() {
  const bool allUsers = chkAllUsers->isChecked();
  const std::string description = FAssocName.empty() ? foundation::TAppData::ExePath() : FAssocName;
  bool ok = false;
  try {
    // This call can fail in two ways: an exception for a refused extension, or false when the
    // association was not made.
    ok = foundation::AssociateWithNotify(FFileType, description, allUsers, true);
  } catch (const std::exception& e) {
    // An extension the routine refuses (empty, without its dot, with a wildcard).
    legacy::ShowWarning(e.what());
    // Leaves here so that the refusal is not followed by a second message about rights.
    return;
  }
  // The rights are looked at after a failed attempt for all users, not before it, so the attempt
  // itself decides.
  if (ok)
    legacy::ShowInfo("The program will now automatically start when you double click a " +
                     FFileType + " file.");
  else if (allUsers && !foundation::HasAdminRights())
    legacy::ShowInfo("On Windows Vista/7 you need to run the program with administrator rights "
                     "in order to set file association for ALL users in the system!");
}

void TAssociateFileExt::btnAssociateDelClick() {
  bool removed = false;
  try {
    removed = foundation::DeleteAssociationNotify(FFileType, chkAllUsers->isChecked());
  } catch (const std::exception&) {
    // A refused extension ends in the same message as an association that could not be deleted;
    // its own text is not shown, unlike in btnAssociateClick.
    removed = false;
  }
  legacy::ShowInfo(removed ? "Association removed." : "Cannot delete file association.");
}

} // namespace quillon
