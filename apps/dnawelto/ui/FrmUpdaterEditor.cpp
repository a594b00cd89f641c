/*
 * Builds the updater's settings form, fills it from the updater's fields and copies it back when
 * the user applies. The controls hang on Container and not on the window, so the panel can be
 * moved to another parent while this object keeps the pointers and the handlers. Edits live in the
 * widgets until Apply writes them to the updater and to the settings; Cancel merely closes. The
 * saved form state is loaded as the last step of construction and stored again in the destructor.
 */
#include "apps/dnawelto/ui/FrmUpdaterEditor.h"

#include "apps/dnawelto/ui/ciUpdater.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccINIFile.h"
#include "foundation/ciInternet.h"
#include "foundation/ui/ccINIFileVcl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace dnawelto {
namespace {

// Returns the same pointer with its concrete type, so a widget can be created, named and assigned
// in one expression.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// Highest number of hours kept with "Never": 100 becomes 24, while 10 stays 10.
constexpr int kMaxIntervalWhenNever = 24;

} // namespace

TfrmUpdaterEditor::TfrmUpdaterEditor(TUpdater& Updater, QWidget* parent)
    : QDialog(parent), FUpdater(Updater) {
  foundation::TAppData::RaiseIfStillInitializing();
  setObjectName("frmUpdaterEditor");
  setWindowTitle("Updater settings");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Container = Named(new QWidget(this), "Container");
  outer->addWidget(Container);

  auto* grid = new QGridLayout(Container);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setVerticalSpacing(8);
  int row = 0;
  grid->addWidget(new QLabel("Check for news", Container), row, 0);
  cmbWhen = Named(new QComboBox(Container), "cmbWhen");
  // The position of an entry is cast to TCheckWhen and back, so the order here must match the
  // enum's values.
  cmbWhen->addItems({"Never", "Every time the program starts", "Once per day"});
  grid->addWidget(cmbWhen, row++, 1);

  // The spin edit sits in the gap of its label's text.
  auto* intervalRow = new QWidget(Container);
  lblInterval =
      Named(new QLabel("The day has                     hours", intervalRow), "lblInterval");
  spnInterval = Named(new QSpinBox(intervalRow), "spnInterval");
  spnInterval->setRange(1, 100);
  spnInterval->setValue(24);
  // The gap is measured in the label's own font, so the spin edit lands between the words whatever
  // font is used.
  const int gapStart = lblInterval->fontMetrics().horizontalAdvance("The day has ");
  const int gapEnd =
      lblInterval->fontMetrics().horizontalAdvance("The day has                    ");
  lblInterval->adjustSize();
  // A narrow font could leave too little room for the number, so a gap of 30 pixels still gives a
  // box 48 wide.
  spnInterval->setGeometry(gapStart, 0, std::max(gapEnd - gapStart, 48), 22);
  lblInterval->setGeometry(0, (22 - lblInterval->height()) / 2, lblInterval->width() + 60,
                           lblInterval->height());
  // The label stretches under the spin edit; at the bottom of the stacking order it cannot cover
  // the box or take its clicks.
  lblInterval->lower();
  // The two children are placed by hand without a layout, so the row has to state its own size to
  // the grid.
  intervalRow->setMinimumSize(std::max(gapStart + 48, lblInterval->width()) + 40, 22);
  grid->addWidget(intervalRow, row++, 1);

  chkShowConnectFail =
      Named(new QCheckBox("Warn when the program cannot connect to Internet", Container),
            "chkShowConnectFail");
  grid->addWidget(chkShowConnectFail, row++, 0, 1, 2);
  chkForceNews = Named(new QCheckBox("Force ThereAreNewsOnline", Container), "chkForceNews");
  grid->addWidget(chkForceNews, row++, 0, 1, 2);

  grid->addWidget(new QLabel("News file address", Container), row, 0);
  edtNewsURL = Named(new QLineEdit(Container), "edtNewsURL");
  edtNewsURL->setPlaceholderText("https://... (empty: never check)");
  grid->addWidget(edtNewsURL, row++, 1);

  auto* buttons = new QHBoxLayout;
  btnCheckConnection =
      Named(new QPushButton("Check Internet Connection", Container), "btnCheckConnection");
  btnApply = Named(new QPushButton("Apply", Container), "btnApply");
  btnOK = Named(new QPushButton("OK", Container), "btnOK");
  btnCancel = Named(new QPushButton("Cancel", Container), "btnCancel");
  buttons->addWidget(btnCheckConnection);
  buttons->addStretch(1);
  for (QPushButton* b : {btnApply, btnOK, btnCancel})
    buttons->addWidget(b);
  grid->addLayout(buttons, row++, 0, 1, 2);
  // After the last increment row is one past the buttons; the stretch there takes the spare height
  // and keeps the controls at the top.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);

  const bool tester = foundation::TAppData::TesterMode();
  chkForceNews->setVisible(tester);
  cmbWhen->setCurrentIndex(static_cast<int>(FUpdater.When));
  // Stored values outside the spin edit's range are pulled in: 0 shows as 1 and 500 as 100.
  spnInterval->setValue(std::clamp(FUpdater.CheckEvery, 1, 100));
  // Outside tester mode the hidden box stays unticked, so Apply then stores False whatever the
  // updater held.
  chkForceNews->setChecked(tester && FUpdater.ForceNewsFound);
  chkShowConnectFail->setChecked(FUpdater.ShowConnectFail);
  edtNewsURL->setText(QString::fromStdString(FUpdater.URLNewsFile));
  const bool perDay = FUpdater.When == cwPerDay;
  spnInterval->setEnabled(perDay);
  lblInterval->setEnabled(perDay);

  // The signal activated comes from a choice by the user, not from setCurrentIndex, so code that
  // sets the index does not raise the notices.
  connect(cmbWhen, &QComboBox::activated, this, [this] { cmbWhenChange(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
  connect(btnCheckConnection, &QPushButton::clicked, this, [this] { CheckInternetConnection(); });
  foundation::LoadFormFromIniVcl(this, true);
}

// The panel returns first so that it is destroyed with this window. It must still exist here, so a
// borrowing window may not destroy it earlier.
TfrmUpdaterEditor::~TfrmUpdaterEditor() {
  TakeBackContainer();
  foundation::SaveFormToIniVcl(this, true);
}

void TfrmUpdaterEditor::TakeBackContainer() {
  if (Container->parentWidget() == this) return;
  Container->setParent(this);
  // A new parent alone would leave the panel outside the layout.
  layout()->addWidget(Container);
}

// A modal editor is deleted here after exec returns, a modeless one deletes itself on closing. The
// updater is held by reference and must outlive either.
void TfrmUpdaterEditor::ShowEditor(TUpdater& Updater, bool Modal) {
  auto* editor = new TfrmUpdaterEditor(Updater);
  if (Modal) {
    editor->exec();
    delete editor;
  } else {
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
  }
}

void TfrmUpdaterEditor::cmbWhenChange() {
  const int when = cmbWhen->currentIndex();
  spnInterval->setEnabled(when == cwPerDay);
  lblInterval->setEnabled(when == cwPerDay);
  if (when != cwNever) return;
  foundation::ShowInfo("Privacy notice: The program only downloads data from our server. No data "
                       "at all is sent to the server!");
  foundation::ShowWarning(foundation::UnescapeEnters(
      "Are you really really sure you want to disable the updater? CRLF You will miss not only "
      "information about new features and discounts, but also information about critical "
      "updates!"));
  spnInterval->setValue(std::min(spnInterval->value(), kMaxIntervalWhenNever));
}

void TfrmUpdaterEditor::Apply() {
  // Repeated here because cmbWhenChange runs on a new choice alone: a stored "Never" with 48 hours
  // is first cut to 24 at this point.
  if (cmbWhen->currentIndex() == cwNever)
    spnInterval->setValue(std::min(spnInterval->value(), kMaxIntervalWhenNever));
  // The index is -1 when no entry is selected; the clamp turns that into 0, the first entry.
  FUpdater.When = static_cast<TCheckWhen>(std::clamp(cmbWhen->currentIndex(), 0, 2));
  FUpdater.CheckEvery = spnInterval->value();
  FUpdater.ForceNewsFound = chkForceNews->isChecked();
  FUpdater.ShowConnectFail = chkShowConnectFail->isChecked();
  FUpdater.URLNewsFile = edtNewsURL->text().trimmed().toStdString();
  FUpdater.SaveTo(foundation::TQuarnIniFile::ProgramIniFile());
  foundation::TQuarnIniFile(TUpdater::kSection).Write("URLNewsFile", FUpdater.URLNewsFile);
}

void TfrmUpdaterEditor::CheckInternetConnection() {
  const std::string text = foundation::ConnectionTestText();
  setWindowTitle(QString::fromStdString(text));
  foundation::ShowInfo(text);
}

} // namespace dnawelto
