/*
 * Lets the user choose how sample files are grouped into sets for batch assembly, and previews the
 * sets found. Changes to the grouping controls arrive in GuiChanged, which reports the task to the
 * manager, shows or hides the groups that apply and then calls ShowSets. ShowSets copies the
 * controls and the data fetched through the Sources callbacks into FBatchSets, builds the sets and
 * prints them in Pairs. FUpdating is raised while the code itself changes controls, so that such
 * changes refresh the panel without being reported back. The stored controls are read from the
 * settings file at construction and written back at destruction.
 */
#include "apps/dnawelto/ui/FrmBatchSettings.h"

#include "apps/dnawelto/ui/ToolWindowSupport.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccINIFile.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/cvIniFile.h"
#include "foundation/ui/cvMemoUi.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

namespace dnawelto {

namespace {

// The parent must already have a layout, because the button is added to it without a check. The
// parent also decides which buttons exclude each other: radio buttons under the same parent widget
// form one exclusive set.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* radio = Named(new QRadioButton(caption, parent), name);
  radio->setChecked(checked);
  parent->layout()->addWidget(radio);
  return radio;
}

// Installs the layout that Radio and the constructor rely on when they add controls to the group.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
  auto* group = Named(new QGroupBox(caption, parent), name);
  new QVBoxLayout(group);
  return group;
}

} // namespace

TfrmBatchSettings::TfrmBatchSettings(TBatchPanelSources aSources, QWidget* parent)
    : QWidget(parent), Sources(std::move(aSources)), FBatchSets(std::make_unique<TBatchSets>()) {
  setObjectName("frmBatchSettings");
  setWindowTitle("Batch settings");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Frame = Named(new QWidget(this), "Frame");
  outer->addWidget(Frame);
  auto* columns = new QHBoxLayout(Frame);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  grpPairGrouping = Group(Frame, "grpPairGrouping", "Pair grouping");
  radPairFolders = Radio(grpPairGrouping, "radPairFolders",
                         "The paires are already grouped in subfolders", true);
  radPairPattern = Radio(grpPairGrouping, "radPairPattern",
                         "The paires have a specific filename pattern", false);
  left->addWidget(grpPairGrouping);

  grpPatternType = Group(Frame, "grpPatternType", "Pattern type");
  radPatternSepar = Radio(grpPatternType, "radPatternSepar", "Pattern based on separator", true);
  radPatternFixed = Radio(grpPatternType, "radPatternFixed",
                          "Pattern based on an invariable part of the filename", false);
  left->addWidget(grpPatternType);

  grpPatternDetection = Group(Frame, "grpPatternDetection", "Pattern detection");
  Label1 = Named(new QLabel(grpPatternDetection), "Label1");
  Label1->setWordWrap(true);
  grpPatternDetection->layout()->addWidget(Label1);
  grpPatternDetection->layout()->addWidget(new QLabel("File name example:", grpPatternDetection));
  edtTestBox1 = Named(new QLineEdit("E10B082F.SCF", grpPatternDetection), "edtTestBox1");
  edtTestBox1->installEventFilter(this);
  grpPatternDetection->layout()->addWidget(edtTestBox1);
  // A plain widget inside the group gives these two buttons an exclusive set of their own and lets
  // GuiChanged hide them together.
  grpSeparFileName = Named(new QWidget(grpPatternDetection), "grpSeparFileName");
  new QVBoxLayout(grpSeparFileName);
  grpSeparFileName->layout()->setContentsMargins(0, 0, 0, 0);
  radFixedPart1 =
      Radio(grpSeparFileName, "radFixedPart1", "The first part of the name is invariable", true);
  radFixedPart2 =
      Radio(grpSeparFileName, "radFixedPart2", "The second part of the name is invariable", false);
  grpPatternDetection->layout()->addWidget(grpSeparFileName);
  left->addWidget(grpPatternDetection);

  grpAsmWindow = Group(Frame, "grpAsmWindow", "Assembly window ");
  radKeepAllWnd = Radio(grpAsmWindow, "radKeepAllWnd", "Keep all windows open", true);
  radCloseSuccessWnd =
      Radio(grpAsmWindow, "radCloseSuccessWnd", "Keep open only if the task failed", false);
  radCloseAllWnd = Radio(grpAsmWindow, "radCloseAllWnd", "Close all windows", false);
  left->addWidget(grpAsmWindow);
  btnHelp = Named(new QPushButton("Help", Frame), "btnHelp");
  // Never visible, yet part of StoredControls, so its state is still read from and written to the
  // settings.
  chkShowHelp = Named(new QCheckBox("Show help [INTERNAL USAGE]", Frame), "chkShowHelp");
  chkShowHelp->setChecked(true);
  chkShowHelp->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnHelp);
  buttons->addStretch();
  left->addLayout(buttons);
  left->addStretch();

  grpDetected = Group(Frame, "grpDetected", "Detected paires:");
  Pairs = Named(new foundation::TQuarnMemo(grpDetected), "Pairs");
  Pairs->setReadOnly(true);
  Pairs->setPlainText("No paires detected ");
  grpDetected->layout()->addWidget(Pairs);
  right->addWidget(grpDetected);

  // Switching from one button to another emits toggled twice, once for the button going off and
  // once for the one going on. Reacting only to the latter gives one refresh per choice.
  for (QRadioButton* radio : {radPairFolders, radPairPattern, radPatternSepar, radPatternFixed})
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on) GuiChanged();
    });
  // The fixed-part choice changes neither the task nor which groups are visible, so only the sets
  // are rebuilt.
  for (QRadioButton* radio : {radFixedPart1, radFixedPart2})
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on) ShowSets();
    });
  connect(edtTestBox1, &QLineEdit::textChanged, this, [this] { GuiChanged(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { OpenHelp(true); });

  // The first look follows the restored choices, without telling the manager.
  FUpdating = true;
  // With no application name there is no settings file to read, and the defaults given above
  // stand.
  if (!foundation::AppName.empty()) {
    foundation::TQuarnIniFileEx ini(objectName().toStdString());
    for (QObject* control : StoredControls())
      ini.ReadComp(control);
  }
  // Called outright because restoring a value equal to the default emits no signal, and the groups
  // and the preview would otherwise stay in their initial state.
  GuiChanged();
  FUpdating = false;
}

TfrmBatchSettings::~TfrmBatchSettings() {
  // The panel lives on another window's page: its controls are stored one by one.
  if (foundation::AppInitializing || foundation::AppName.empty()) return;
  try {
    foundation::TQuarnIniFileEx ini(objectName().toStdString());
    for (QObject* control : StoredControls())
      ini.WriteComp(control);
  } catch (const std::exception&) {
    // The INI classes report their own errors; a window going away must not throw.
  }
}

// Used for both reading and writing, so a control added here is restored and saved alike. The
// selection in edtTestBox1 is a separate matter: ShowSets keeps its position in FBatchSets.
std::vector<QObject*> TfrmBatchSettings::StoredControls() const {
  return {radPairFolders,     radPairPattern, radPatternSepar, radPatternFixed,
          radFixedPart1,      radFixedPart2,  edtTestBox1,     radKeepAllWnd,
          radCloseSuccessWnd, radCloseAllWnd, chkShowHelp};
}

bool TfrmBatchSettings::eventFilter(QObject* watched, QEvent* event) {
  // A line edit drops its selection when it loses the focus; here the selection is the pattern,
  // so it stays when the user moves on to another control, page or the start button.
  if (watched == edtTestBox1 && event->type() == QEvent::FocusOut &&
      edtTestBox1->hasSelectedText()) {
    // Start and length are taken before the event is delivered, since handling it clears the
    // selection.
    const int start = edtTestBox1->selectionStart();
    const int length = static_cast<int>(edtTestBox1->selectedText().size());
    // The event is handed to the line edit here, so the filter returns true afterwards; otherwise
    // the edit would receive the same event twice.
    static_cast<QObject*>(edtTestBox1)->event(event);
    edtTestBox1->setSelection(start, length);
    return true;
  }
  // The sets follow the selection while it is dragged with the mouse.
  if (watched == edtTestBox1 && (event->type() == QEvent::MouseButtonRelease ||
                                 (event->type() == QEvent::MouseMove &&
                                  (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))))
    QMetaObject::invokeMethod(
        this, [this] { GuiChanged(); }, Qt::QueuedConnection);
  // Mouse events go on to the line edit as usual. The GuiChanged queued above runs after that
  // delivery and so reads the updated selection, not the one before the mouse moved.
  return QWidget::eventFilter(watched, event);
}

// Sets the grouping choice from the task chosen elsewhere: 7 selects the filename pattern, 8 the
// subfolders, and other tasks leave the panel as it is.
void TfrmBatchSettings::ShowTask(int TaskID) {
  if (TaskID != 7 && TaskID != 8) return;
  // setChecked runs GuiChanged synchronously, and the raised flag keeps it from calling SetTaskID
  // in reply. The former value is put back instead of false, so a call made during another update
  // doesn't end that update early.
  const bool updating = FUpdating;
  FUpdating = true;
  (TaskID == 7 ? radPairPattern : radPairFolders)->setChecked(true);
  FUpdating = updating;
}

void TfrmBatchSettings::GuiChanged() {
  const bool pattern = radPairPattern->isChecked();
  if (!FUpdating && Sources.SetTaskID) Sources.SetTaskID(pattern ? 7 : 8);
  // Both pattern groups are meaningless for subfolder grouping and are hidden then, but their
  // choices are still handed on to FBatchSets.
  grpPatternType->setVisible(pattern);
  grpPatternDetection->setVisible(pattern);
  const bool separator = radPatternSepar->isChecked();
  FBatchSets->PatternType = separator ? ptSeparator : ptFixed;
  if (separator) {
    Label1->setText("Please use the mouse to select the separator.\r\nClick the Help button for "
                    "details and examples.");
    edtTestBox1->setToolTip("Select with your mouse the character(s) that separates the "
                            "variable part of the name from the invariable part.");
  } else {
    Label1->setText("Please use the mouse to select the invariable part.\r\nClick the Help "
                    "button for details and examples.");
    edtTestBox1->setToolTip("Select with your mouse the part of the file name that is "
                            "invariable within a set a samples.");
  }
  // Choosing the first or second part applies to the separator pattern. The buttons keep their
  // state while hidden, and ShowSets goes on reading it.
  grpSeparFileName->setVisible(separator);
  ShowSets();
}

// Fills in all the inputs before calling MakeSets, and reads them afresh on each call, so nothing
// from an earlier preview needs clearing by the caller. A callback that is not set is replaced by
// a neutral value: no files, an empty folder or the mask "*.*".
void TfrmBatchSettings::ShowSets() {
  TBatchSets& sets = *FBatchSets;
  sets.BatchType = radPairPattern->isChecked() ? assembly::baBatchPtrn : assembly::baBatchFold;
  sets.PatLocation = radFixedPart1->isChecked() ? plStart : plEnd;
  sets.Separator = edtTestBox1->selectedText().toStdString();
  static const std::vector<std::string> kNoFiles;
  std::vector<std::string> files = Sources.ExplorerFiles ? Sources.ExplorerFiles() : kNoFiles;
  // Points at a local list, so it is valid only until this method returns.
  sets.InputFiles = &files;
  sets.InputFolder = Sources.ProjectFolder ? Sources.ProjectFolder() : std::string();
  sets.Filter = Sources.FilterMask ? Sources.FilterMask() : std::string("*.*");
  // Qt counts from 0 while the sets count from 1, and SelStop lies one past the selection.
  // Selecting "B" in "E10B082F.SCF" gives start 3, SelStart 4 and SelStop 5. With nothing selected
  // both are 1.
  const int start = edtTestBox1->hasSelectedText() ? edtTestBox1->selectionStart() : 0;
  sets.SelStart = start + 1;
  sets.SelStop = sets.SelStart + static_cast<int>(edtTestBox1->selectedText().size());
  sets.MakeSets();
  sets.InputFiles = nullptr; // the list is gone after this call
  std::string text = sets.ShowSetsS();
  // Removes one trailing line break, which the memo would show as an empty last line.
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  Pairs->setPlainText(QString::fromStdString(text));
}

// Puts the name of the file selected in the explorer into the test box, without its folder, and
// selects the same character positions as before, so a pattern marked on one name carries over to
// the next.
void TfrmBatchSettings::ImportFileName() {
  const std::string selected = Sources.SelectedExplorerFile ? Sources.SelectedExplorerFile() : "";
  // setText clears the selection and emits textChanged. Unblocked, that would run GuiChanged and
  // ShowSets at once and overwrite SelStart and SelStop with 1 before they are used below.
  const QSignalBlocker block(edtTestBox1);
  if (!selected.empty())
    edtTestBox1->setText(
        QString::fromStdString(std::filesystem::path(selected).filename().string()));
  else
    edtTestBox1->setText("The JOB LIST is empty! Please add the files you want to assemble into "
                         "the JOB LIST.");
  // These positions date from the last ShowSets. They are turned back into Qt's start and length:
  // 4 and 5 become start 3, length 1.
  const TBatchSets& sets = *FBatchSets;
  if (sets.SelStart > 0 && sets.SelStop > 0) {
    edtTestBox1->setFocus();
    edtTestBox1->setSelection(sets.SelStart - 1, sets.SelStop - sets.SelStart);
  }
  // Needed because the blocked signals left the preview showing the former name's selection.
  ShowSets();
}

// Keeping all windows is the fallback, so it is also the answer if no button is checked.
TBatchWindows TfrmBatchSettings::WindowChoice() const {
  if (radCloseAllWnd->isChecked()) return bwCloseAll;
  if (radCloseSuccessWnd->isChecked()) return bwCloseSuccess;
  return bwKeepAll;
}

void TfrmBatchSettings::OpenHelp(bool AskedFor) {
  // The settings file is read only when the application has a name; otherwise the server counts as
  // not given.
  const std::string server =
      foundation::AppName.empty() ? "" : foundation::TQuarnIniFile("Help").Read("Server", "");
  if (server.empty()) {
    // Only the Help button says so: merely opening the page is no reason for a box.
    if (!AskedFor) return;
    foundation::ShowInfo("The online help is not set up: no help server is given in the "
                         "program's settings file.");
    return;
  }
  // Server and path are joined with nothing put between them, so any slash needed must be part of
  // one of the two.
  foundation::ShellExecuteWithMessages(server + kBatchHelpPath, "", true, 1);
}

} // namespace dnawelto
