/*
 * Builds a dialog whose controls mirror one RNews record, and moves that record between the
 * controls and a single file. Loading reads the file into a record and passes it to ToControls;
 * saving collects a record with FromControls and writes it out, so between the two the controls
 * hold the only copy of an edit. The path is fixed at construction. The form's stored state is
 * restored as the last step of the constructor and saved again by the destructor.
 */
#include "apps/dnawelto/ui/FrmRecEditor.h"

#include "apps/dnawelto/ui/ciUpdater.h"
#include "apps/dnawelto/ui/ciUpdaterRec.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ui/ccINIFileVcl.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace dnawelto {
namespace {

// Returns the widget with its own type, so creating, naming and storing it fit in one statement.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

} // namespace

TfrmRecEditor::TfrmRecEditor(QWidget* parent, std::filesystem::path FileName)
    : QDialog(parent), FFileName(std::move(FileName)) {
  if (FFileName.empty())
    FFileName = foundation::TAppData::CurFolder() + std::string(TUpdater::kNewsFileName);
  setObjectName("frmRecEditor");
  setWindowTitle("News & Updates Editor");
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);

  spnNewsID = Named(new QSpinBox(this), "spnNewsID");
  // The spin box clamps what it is given: a record with NewsID 0 is shown as 1 and would also be
  // saved as 1.
  spnNewsID->setRange(1, 1000000);
  spnNewsID->setToolTip(" Increment it each time we publish new news. This is how the program "
                        "detects that a new announcement was published online.");
  form->addRow("NewsID", spnNewsID);
  cmbTarget = Named(new QComboBox(this), "cmbTarget");
  cmbTarget->addItem("All users"); // FillTargetList
  cmbTarget->setCurrentIndex(0);
  form->addRow("Target", cmbTarget);
  auto* showRow = new QHBoxLayout;
  spnShowCounter = Named(new QSpinBox(this), "spnShowCounter");
  spnShowCounter->setRange(1, 1000000);
  showRow->addWidget(new QLabel("Show ", this));
  showRow->addWidget(spnShowCounter);
  showRow->addWidget(new QLabel("time(s)", this));
  showRow->addStretch(1);
  form->addRow(showRow);
  edtVersion = Named(new QLineEdit(this), "edtVersion");
  edtVersion->setToolTip("Online version, no build number.\nEx: 14.4.0\n");
  form->addRow("Version:", edtVersion);
  chkBeta = Named(new QCheckBox("Is beta version", this), "chkBeta");
  chkCritical = Named(new QCheckBox("Critical update", this), "chkCritical");
  form->addRow(chkBeta);
  form->addRow(chkCritical);
  edtComment = Named(new QLineEdit(this), "edtComment");
  form->addRow("Comment", edtComment);
  edtHeadline = Named(new QLineEdit(this), "edtHeadline");
  form->addRow("Headline", edtHeadline);
  mmoBody = Named(new QPlainTextEdit(this), "mmoBody");
  outer->addWidget(mmoBody, 1);

  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"Load", [this] { Load(); }},
      {"Save",
       [this] {
         // Save raises on a write error, and Qt does not support exceptions that leave a slot, so
         // the error is turned into a message here.
         try {
           Save();
         } catch (const std::exception& e) {
           foundation::ShowError(e.what());
         }
       }},
      {"Copy", [this] { Copy(); }},
      {"Close", [this] { close(); }}};
  buttons->addStretch(1);
  for (const auto& [caption, action] : actions) {
    auto* b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
  }
  outer->addLayout(buttons);
  // A cleared record supplies the starting values. This must come after all controls are created,
  // because ToControls dereferences each of them.
  RNews fresh;
  fresh.Clear();
  ToControls(fresh);
  resize(460, 420);
  foundation::LoadFormFromIniVcl(this, true);
}

// The child controls still exist here; QWidget's destructor deletes them only after this body has
// run.
TfrmRecEditor::~TfrmRecEditor() { foundation::SaveFormToIniVcl(this, true); }

void TfrmRecEditor::ShowEditor() {
  foundation::TAppData::RaiseIfStillInitializing();
  // The dialog lives on the stack, so leaving this method destroys it, which also stores the
  // form's state.
  TfrmRecEditor editor;
  if (std::filesystem::exists(editor.FileName())) editor.Load();
  editor.exec();
}

void TfrmRecEditor::ToControls(const RNews& News) {
  spnNewsID->setValue(News.NewsID);
  // The list has one entry, so a TargetUser of 2 fails the test against count() and selects entry
  // 0 instead of an index that does not exist.
  cmbTarget->setCurrentIndex(News.TargetUser < cmbTarget->count() ? News.TargetUser : 0);
  spnShowCounter->setValue(News.ShowCounter);
  edtVersion->setText(QString::fromStdString(News.AppVersion));
  chkBeta->setChecked(News.IsBetaVers);
  chkCritical->setChecked(News.CriticalUpd);
  edtComment->setText(QString::fromStdString(News.Comment));
  edtHeadline->setText(QString::fromStdString(News.NewsHeadline));
  mmoBody->setPlainText(QString::fromStdString(News.NewsBody));
}

// toPlainText separates lines with "\n" alone, so the replacement for the body cannot double a CR:
// "a\nb" becomes "a\r\nb".
RNews TfrmRecEditor::FromControls() const {
  RNews news;
  news.NewsID = spnNewsID->value();
  // currentIndex() is -1 when nothing is selected. Without the max, the cast to uint8_t would turn
  // that into 255.
  news.TargetUser = static_cast<uint8_t>(std::max(0, cmbTarget->currentIndex()));
  news.ShowCounter = spnShowCounter->value();
  news.AppVersion = edtVersion->text().toStdString();
  news.IsBetaVers = chkBeta->isChecked();
  news.CriticalUpd = chkCritical->isChecked();
  news.Comment = edtComment->text().toStdString();
  news.NewsHeadline = edtHeadline->text().toStdString();
  // The memo's lines are stored with CR LF.
  news.NewsBody = mmoBody->toPlainText().replace("\n", "\r\n").toStdString();
  return news;
}

bool TfrmRecEditor::Load() {
  RNews news;
  if (!news.LoadFrom(FFileName)) return false;
  ToControls(news);
  return true;
}

void TfrmRecEditor::Save() { FromControls().SaveTo(FFileName); }

void TfrmRecEditor::Copy() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(FFileName.string()));
}

} // namespace dnawelto
