// The pages of the Project Manager: the project builder's panels and the option pages with
// their handlers (presets, the overlap check, the direction test, the conversion naming rules,
// the vector editor).
#include "apps/dnawelto/ui/ChromaViewer.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/Routines.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ui/DiskDrives.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvListBoxUi.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"
#include "sequence/ui/VectorProcessingUi.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dnawelto {

namespace {

// Sets the object name and hands back the same pointer in its own type, so creation, naming and
// assignment fit in one expression. It takes no ownership; the widget still needs a parent or a
// layout to own it.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// A null layout means that the caller places the box itself, as BuildReferencePanel does with
// chkRefer. The initial state is set here, before a caller can connect a handler, so building a
// page does not run the handlers for default values.
QCheckBox* Check(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                 bool checked) {
  auto* box = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
  box->setChecked(checked);
  if (layout) layout->addWidget(box);
  return box;
}

// Both bounds are inclusive, and later setValue calls are clamped to them as well, so a preset or
// stored value outside the range is changed silently to the nearest bound.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value) {
  auto* spin = Named(new QSpinBox(parent), name);
  // The range has to come first: a value set before it would be clamped to Qt's default range of 0
  // to 99.
  spin->setRange(low, high);
  spin->setValue(value);
  spin->setMinimumWidth(64);
  return spin;
}

// Buttons with the same parent exclude each other by Qt's default, so within one box at most one
// call should pass checked = true. As in Check, a null layout leaves the placing to the caller.
QRadioButton* Radio(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                    bool checked = false) {
  auto* radio = Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
  radio->setChecked(checked);
  if (layout) layout->addWidget(radio);
  return radio;
}

// "text [spin] text" on one row.
QHBoxLayout* SpinRow(const char* before, QSpinBox* spin, const char* after) {
  auto* row = new QHBoxLayout;
  // The labels are created without a parent. They get one when the row is added to a layout that
  // is installed on a widget, so the returned row must be placed somewhere. A null or empty text
  // adds no label: SpinRow("", spin, "x") gives the box followed by x.
  if (before && *before) row->addWidget(new QLabel(QString::fromUtf8(before)));
  row->addWidget(spin);
  if (after && *after) row->addWidget(new QLabel(QString::fromUtf8(after)));
  row->addStretch();
  return row;
}

// The tab is added at once, while the page is still empty, so the order of the tabs is the order
// in which the Build...Page methods run. The tab widget owns the page, and the caller fills it
// afterwards.
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = Named(new QWidget(tabs), name);
  tabs->addTab(page, caption);
  return page;
}

// font() gives read access only, so the bold flag is set on a copy, which then replaces the
// label's font. Family and size stay as inherited.
QLabel* Title(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The expanded panel is at least Height pixels high (its client has no size hint of its own).
foundation::TFoldPanel* Fold(QWidget* parent, const char* name, const char* caption, int Height) {
  auto* panel = Named(new foundation::TFoldPanel(parent), name);
  panel->setMinimumHeight(Height);
  panel->SetCaption(caption);
  // Installing the layout on the client window is what lets FoldLayout find it again. Its type
  // must stay QVBoxLayout, because FoldLayout casts to that type without a check.
  auto* layout = new QVBoxLayout(panel->GetClientWindow());
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(3);
  // The title is added first, so whatever a caller adds through FoldLayout lands below it.
  layout->addWidget(Title(caption, panel->GetClientWindow()));
  return panel;
}

// Use it only with panels made by Fold. The static_cast relies on the client window holding a
// QVBoxLayout; with another layout type or none the result would not be usable.
QVBoxLayout* FoldLayout(foundation::TFoldPanel* panel) {
  return static_cast<QVBoxLayout*>(panel->GetClientWindow()->layout());
}

} // namespace

// ---------------------------------------------------------------- project builder

QWidget* TFrmManager::BuildBuilderPage() {
  QWidget* page = Page(PageControl, "tabBuilder", "Project builder");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 4, 4, 4);
  layBuilderTop = new QHBoxLayout;
  layBuilderTop->addWidget(BuildExplorer(page));
  // Stretch 1 gives the job list all the width left over, since the explorer is fixed at 430
  // pixels.
  layBuilderTop->addWidget(BuildJobList(page), 1);
  v->addLayout(layBuilderTop, 1);
  v->addWidget(BuildPreview(page));
  return page;
}

// Creates the folder and file browser and wires it so that a change travels from the drive box or
// a folder button to ExplorerGoTo, and from the folder list to the output folder, the preview and
// the direction test. SyncDriveBox works in the opposite direction and makes the drive box follow
// the folder.
QWidget* TFrmManager::BuildExplorer(QWidget* parent) {
  pnlSampleExplor = Named(new QWidget(parent), "pnlSampleExplor");
  // Equal minimum and maximum widths fix the panel's width; the splitter sizes further down add up
  // to the same 430 pixels.
  pnlSampleExplor->setMinimumWidth(430);
  pnlSampleExplor->setMaximumWidth(430);
  auto* v = new QVBoxLayout(pnlSampleExplor);
  v->setContentsMargins(0, 0, 0, 0);
  lblExplorerTitle = Named(Title("SAMPLE EXPLORER", pnlSampleExplor), "lblExplorerTitle");
  lblExplorerTitle->setCursor(Qt::PointingHandCursor);
  lblExplorerTitle->setToolTip("Click to save the program settings");
  // A QLabel has no clicked signal, so the click on the title has to be caught in the form's event
  // filter.
  lblExplorerTitle->installEventFilter(this);
  v->addWidget(lblExplorerTitle);
  auto* driveRow = new QHBoxLayout;
  DriveComboBox = Named(new foundation::TDiskDriveCombo(pnlSampleExplor), "DriveComboBox");
  btnDesktop = Named(new QPushButton("Desktop", pnlSampleExplor), "btnDesktop");
  btnMyDoc = Named(new QPushButton("My Doc", pnlSampleExplor), "btnMyDoc");
  btnBrowseFolder = Named(new QPushButton("Browse", pnlSampleExplor), "btnBrowseFolder");
  driveRow->addWidget(DriveComboBox, 1);
  driveRow->addWidget(btnDesktop);
  driveRow->addWidget(btnMyDoc);
  driveRow->addWidget(btnBrowseFolder);
  v->addLayout(driveRow);

  auto* split = Named(new QSplitter(Qt::Horizontal, pnlSampleExplor), "splExplorer");
  splExplorer = split;
  pnlFolders = Named(new QWidget(split), "pnlFolders");
  auto* fv = new QVBoxLayout(pnlFolders);
  fv->setContentsMargins(0, 0, 0, 0);
  Directory = Named(new foundation::TQuarnDirListBox(pnlFolders), "Directory");
  fv->addWidget(Directory);
  pnlFiles = Named(new QWidget(split), "pnlFiles");
  auto* lv = new QVBoxLayout(pnlFiles);
  lv->setContentsMargins(0, 0, 0, 0);
  FilterComboBox = Named(new foundation::TFilterComboBox(pnlFiles), "FilterComboBox");
  FilterComboBox->setMaxVisibleItems(12);
  // The filter is filled before currentIndexChanged is connected at the end of this method, so
  // filling the box does not call FilterChanged on a half-built page.
  FilterComboBox->SetFilter(kManagerFileTypes);
  FileList = Named(new foundation::TQuarnFileList(pnlFiles), "FileList");
  FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Qt delivers the mouse and drag events of an item view to its viewport but the key events to
  // the view itself, so the file list needs the filter on both objects.
  FileList->viewport()->installEventFilter(this);
  FileList->installEventFilter(this); // a released key previews the selection
  Directory->viewport()->installEventFilter(this);
  Directory->viewport()->setAcceptDrops(true);
  FileList->SetDelDeletesFile(false);
  lv->addWidget(FilterComboBox);
  lv->addWidget(FileList);
  split->addWidget(pnlFolders);
  split->addWidget(pnlFiles);
  // Sizes can only be given once both panes are in the splitter. The numbers follow from the fixed
  // width: 430 / 2.3 is about 187, and 430 - 187 = 243.
  split->setSizes({187, 243}); // the folder pane is the explorer's width / 2.3
  // The folder list and the filter box both get the same file list to drive. This is done after
  // all three exist and before any OnChange handler is assigned.
  Directory->SetFileList(FileList);
  FilterComboBox->SetFileList(FileList);
  v->addWidget(split, 1);
  lblDblClick = Named(new QLabel("Double click a file to open it", pnlSampleExplor), "lblDblClick");
  // The hint starts hidden, and a double click on a file hides it again, because the user then
  // knows what it says.
  lblDblClick->setVisible(false);
  v->addWidget(lblDblClick);

  connect(btnDesktop, &QPushButton::clicked, this,
          [this] { ExplorerGoTo(platform::DesktopFolder().string()); });
  connect(btnMyDoc, &QPushButton::clicked, this,
          [this] { ExplorerGoTo(platform::DocumentsFolder().string()); });
  connect(btnBrowseFolder, &QPushButton::clicked, this, [this] {
    // The dialog starts from the current folder and returns the chosen one in the same variable.
    // When SelectFolder returns false, the explorer stays where it is.
    std::string folder = ExplorerFolder();
    if (foundation::SelectFolder(folder, "Browse folders...", QFileDialog::ShowDirsOnly, this))
      ExplorerGoTo(folder);
  });
  // Runs when the volume box changes. An empty drive is ignored, and so is one that the current
  // folder path already begins with: choosing C:/ while in C:/Data does not throw the user back to
  // the root.
  DriveComboBox->OnChange = [this](QObject*) {
    const std::string drive = DriveComboBox->Drive();
    const std::string current = ExplorerFolder();
    if (drive.empty() || current.rfind(drive, 0) == 0) return;
    std::error_code ec;
    // Opening an iterator is the test for access. The error_code overload reports an unreadable
    // drive, such as an empty card reader, through ec where the plain constructor would throw.
    std::filesystem::directory_iterator probe(drive, ec);
    if (ec) {
      PlayEventSound(2);
      foundation::ShowError("Error: Could not access drive.");
      // The box already shows the refused drive at this point, so it is set back to the volume of
      // the folder that is still open.
      SyncDriveBox(current);
      return;
    }
    ExplorerGoTo(drive);
  };
  // Runs when the folder changes. The output folder follows the explorer only while chkAutoGenPath
  // is on in the settings; the preview and the direction test are refreshed in either case,
  // because the file list now has other contents.
  Directory->OnChange = [this](QObject*) {
    if (SettingOn(&TFrmSettings::chkAutoGenPath)) SetOutputFolder(ExplorerFolder());
    PreviewChromatogram(FileList);
    RunDirectionTest();
  };
  FileList->OnChange = [this](QObject*) {
    // An empty list leaves no file to describe, so the preview and the info text are reset here.
    // Otherwise they would keep showing a file of the previous folder. With files present, the
    // preview is left to the click and folder handlers.
    if (FileList->Count() == 0) {
      MiniChroma_SeqMode();
      mmoFileInfo->setPlainText("No file selected.");
    }
    RunDirectionTest();
  };
  // The item passed by the signal is not used; FileListClicked works from the list's own state.
  connect(FileList, &QListWidget::itemClicked, this, [this] { FileListClicked(); });
  connect(FileList, &QListWidget::itemDoubleClicked, this, [this] {
    lblDblClick->setVisible(false);
    OpenFileInViewerMode(FileList->FileName());
  });
  connect(FilterComboBox, &QComboBox::currentIndexChanged, this, [this] { FilterChanged(); });
  return pnlSampleExplor;
}

void TFrmManager::SyncDriveBox(const std::string& Folder) {
  // The volume box follows the folder: the mount point that holds it, without a change event.
  const QStorageInfo volume(QString::fromStdString(Folder));
  // A path that lies on no known volume, for example a folder that no longer exists, leaves the
  // box as it is.
  if (!volume.isValid()) return;
  const std::string root = volume.rootPath().toStdString();
  // When the box already shows the right volume, nothing is touched and the handler does not need
  // to be taken off and put back.
  if (root == DriveComboBox->Drive()) return;
  const auto handler = std::move(DriveComboBox->OnChange);
  DriveComboBox->OnChange = nullptr;
  DriveComboBox->SetDrive(root);
  DriveComboBox->OnChange = handler;
}

// Builds the right half of the builder page: the job list with its buttons, two help texts, and
// the name, reference and start panels below. The actions behind the buttons (actAddSelected and
// the others) must exist before this call, since each button is bound to its action here.
QWidget* TFrmManager::BuildJobList(QWidget* parent) {
  pnlJobList = Named(new QWidget(parent), "pnlJobList");
  auto* v = new QVBoxLayout(pnlJobList);
  v->setContentsMargins(0, 0, 0, 0);
  grpJobList = Named(new QGroupBox("JOB LIST", pnlJobList), "grpJobList");
  auto* g = new QVBoxLayout(grpJobList);
  JobList = Named(new foundation::TQuarnListBox(grpJobList), "JobList");
  JobList->SetMultiSelect(true);
  JobList->viewport()->setAcceptDrops(true);
  // The viewport receives the drag, drop and mouse events of the list, so the filter goes there
  // and not on the list widget.
  JobList->viewport()->installEventFilter(this);
  g->addWidget(JobList, 1);
  auto* buttons = new QHBoxLayout;
  auto button = [&](QAction* action, const char* name, const char* caption) {
    auto* b = Named(new QToolButton(grpJobList), name);
    // setDefaultAction copies the action's text and tip to the button, so the short caption has to
    // be set after it. The longer action text is then used as the tip: the button reads "Add" and
    // its tip explains the action.
    b->setDefaultAction(action);
    b->setText(caption);
    b->setToolTip(action->text());
    buttons->addWidget(b);
  };
  button(actAddSelected, "btnAddSelected", "Add");
  button(actAddAll, "btnAddAll", "Add all");
  button(actRemoveSelected, "btnRemoveSelected", "Remove");
  button(actRemoveAll, "btnRemoveAll", "Clear");
  buttons->addStretch();
  g->addLayout(buttons);
  v->addWidget(grpJobList, 1);
  connect(JobList, &QListWidget::itemClicked, this, [this] { PreviewChromatogram(JobList); });
  // The text of a row is passed on as the file to open, so rows must hold a path that can be
  // opened as it stands. RunDirectionTest relies on the same thing when it takes the name out of a
  // row.
  connect(JobList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenFileInViewerMode(item->text().toStdString()); });

  lblFolderHelp = Named(
      new QLabel("HOW TO USE IT\n\nPut the samples of each set in a folder of its own, all these "
                 "folders inside one master folder, then choose the master folder in the "
                 "Sample Explorer.\n\nExample:\n  Master folder\n    Set 1 (Sample1_F.ab1, "
                 "Sample1_R.ab1)\n    Set 2 (Sample2_F.ab1, Sample2_R.ab1)",
                 pnlJobList),
      "lblFolderHelp");
  lblPatternHelp = Named(
      new QLabel("HOW TO USE IT\n\nThe samples of one set share the first part of their names; "
                 "the part after the separator tells them apart (see the 'Batch options' tab). "
                 "Choose the folder that holds all samples in the Sample Explorer.",
                 pnlJobList),
      "lblPatternHelp");
  for (QLabel* label : {lblFolderHelp, lblPatternHelp}) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Both texts start hidden. A hidden widget takes no room in a Qt layout, so the job list has
    // the whole stretch until one of them is shown in its place.
    label->setVisible(false);
    v->addWidget(label, 1);
  }
  v->addWidget(BuildNamePanel(pnlJobList));
  v->addWidget(BuildReferencePanel(pnlJobList));
  v->addWidget(BuildStartPanel(pnlJobList));
  return pnlJobList;
}

// Builds the panel for the output folder and the contig name. Two kinds of signal are used on the
// edits: textEdited fires only when the user types, textChanged also when the program calls
// setText.
QWidget* TFrmManager::BuildNamePanel(QWidget* parent) {
  pnlProjName = Fold(parent, "pnlProjName", "Project name", 112);
  QWidget* client = pnlProjName->GetClientWindow();
  auto* grid = new QGridLayout;
  edtProjPath = Named(new QLineEdit(client), "edtProjPath");
  edtPrjName = Named(new QLineEdit(client), "edtPrjName");
  lblProjExtension = Named(new QLabel(".FASTA", client), "lblProjExtension");
  btnBrowse = Named(new QPushButton("Browse", client), "btnBrowse");
  btnCurrentFolder = Named(new QPushButton("Use current folder", client), "btnCurrentFolder");
  grid->addWidget(new QLabel("Save contig to:", client), 0, 0);
  grid->addWidget(edtProjPath, 0, 1);
  grid->addWidget(btnBrowse, 0, 2);
  lblPrjName = Named(new QLabel("Contig name:", client), "lblPrjName");
  grid->addWidget(lblPrjName, 1, 0);
  grid->addWidget(edtPrjName, 1, 1);
  grid->addWidget(lblProjExtension, 1, 2);
  grid->addWidget(btnCurrentFolder, 2, 1, Qt::AlignLeft);
  FoldLayout(pnlProjName)->addLayout(grid);
  lblPathTooLong = Named(new QLabel(kPathTooLongLabel, client), "lblPathTooLong");
  lblPathTooLong->setStyleSheet("color: #c00000");
  lblPathTooLong->setWordWrap(true);
  lblPathTooLong->setVisible(false);
  FoldLayout(pnlProjName)->addWidget(lblPathTooLong);
  FoldLayout(pnlProjName)->addStretch();

  // NameEdited and PathEdited hang on textEdited so that a name or folder filled in by the program
  // does not count as typed by the user.
  connect(edtPrjName, &QLineEdit::textEdited, this, [this] { NameEdited(); });
  connect(edtProjPath, &QLineEdit::textEdited, this, [this] { PathEdited(); });
  // The length display must follow every change, typed or set by code, hence textChanged here.
  connect(edtPrjName, &QLineEdit::textChanged, this, [this] { ShowPathLength(); });
  connect(edtProjPath, &QLineEdit::textChanged, this, [this] { ShowPathLength(); });
  edtPrjName->installEventFilter(this);
  edtProjPath->installEventFilter(this);
  // The status and the bool reference are left unnamed because the handler neither reads the state
  // nor changes the outcome of the click.
  pnlProjName->OnFoldClicked = [this](QObject*, foundation::TFoldStatus, bool&) {
    NamingTutorial();
  };
  connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseOutputFolder(); });
  connect(btnCurrentFolder, &QPushButton::clicked, this, [this] {
    // The flag is cleared before the call, so SetOutputFolder runs with FPathEdited false even if
    // the user had typed a path earlier. Keep this order.
    FPathEdited = false;
    SetOutputFolder(ExplorerFolder());
  });
  return pnlProjName;
}

// Builds the row with the reference file. The check box and the text both lead to ReferenceColour,
// so ticking the box, typing, browsing and a path set by code all refresh the display in the same
// way.
QWidget* TFrmManager::BuildReferencePanel(QWidget* parent) {
  pnlReference = Fold(parent, "pnlReference", "Assemble to reference", 56);
  QWidget* client = pnlReference->GetClientWindow();
  auto* row = new QHBoxLayout;
  chkRefer = Check(client, nullptr, "chkRefer", "Assemble to reference", false);
  edtReference = Named(new QLineEdit(client), "edtReference");
  edtReference->setPlaceholderText("Drag your reference file here...");
  edtReference->setAcceptDrops(true);
  // The form's event filter sees the drag and drop events before the line edit does. Without it
  // the edit would treat a dropped file as plain text to insert.
  edtReference->installEventFilter(this);
  btnReference = Named(new QPushButton("...", client), "btnReference");
  btnReference->setFixedWidth(28);
  row->addWidget(chkRefer);
  row->addWidget(edtReference, 1);
  row->addWidget(btnReference);
  FoldLayout(pnlReference)->addLayout(row);
  FoldLayout(pnlReference)->addStretch();
  connect(chkRefer, &QCheckBox::toggled, this, [this] { ReferenceColour(); });
  connect(edtReference, &QLineEdit::textChanged, this, [this] { ReferenceColour(); });
  connect(btnReference, &QPushButton::clicked, this, [this] { BrowseReference(); });
  return pnlReference;
}

// Builds the start button with its quality menu, and the two buttons beside it. The menu offers
// the same presets as the buttons on the trim page, through the same ApplyQualityPreset.
QWidget* TFrmManager::BuildStartPanel(QWidget* parent) {
  auto* panel = Named(new QWidget(parent), "pnlStart");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 4, 0, 0);
  btnTaskStart = Named(new QToolButton(panel), "btnTaskStart");
  btnTaskStart->setMinimumSize(230, 44);
  btnTaskStart->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QFont font = btnTaskStart->font();
  font.setBold(true);
  btnTaskStart->setFont(font);
  // Qt emits customContextMenuRequested only under this policy; with the default policy the
  // quality menu would not open.
  btnTaskStart->setContextMenuPolicy(Qt::CustomContextMenu);
  btnOnlineManual = Named(new QPushButton("Online manual", panel), "btnOnlineManual");
  btnOpenTasks = Named(new QPushButton("Tasks", panel), "btnOpenTasks");
  row->addWidget(btnTaskStart);
  row->addStretch();
  row->addWidget(btnOnlineManual);
  row->addWidget(btnOpenTasks);
  // This has to wait until btnTaskStart exists, as it gives the button its first action.
  // actStartContig must have been created before the page is built.
  AssignMainBtnAction(actStartContig);

  mnuOptimize = new QMenu(this);
  mnuOptLow = mnuOptimize->addAction("Optimize for low quality samples");
  mnuOptAverage = mnuOptimize->addAction("Optimize for average samples");
  mnuOptHigh = mnuOptimize->addAction("Optimize of high quality samples");
  // Clicking a checkable item flips its mark before triggered is emitted. ApplyQualityPreset then
  // sets all three marks again, so choosing the preset that is already active does not leave it
  // unticked.
  for (QAction* a : {mnuOptLow, mnuOptAverage, mnuOptHigh})
    a->setCheckable(true);
  mnuOptimize->addSeparator();
  mnuOptOther = mnuOptimize->addAction("Optimize for...");
  connect(mnuOptOther, &QAction::triggered, this,
          [this] { PageControl->setCurrentWidget(tabTrim); });
  // The numbers are indexes into QualityPresets(). The menu starts at 1, as preset 0
  // (btnVeryLowQual) has no entry of its own here.
  connect(mnuOptLow, &QAction::triggered, this, [this] { ApplyQualityPreset(1); });
  connect(mnuOptAverage, &QAction::triggered, this, [this] { ApplyQualityPreset(2); });
  connect(mnuOptHigh, &QAction::triggered, this, [this] { ApplyQualityPreset(3); });
  connect(btnTaskStart, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuOptimize->popup(btnTaskStart->mapToGlobal(at)); });
  connect(btnOpenTasks, &QPushButton::clicked, this, [] {
    if (TasksWindow()) ShowTasksWindow();
  });
  connect(btnOnlineManual, &QPushButton::clicked, this,
          [] { SetStatusText("The online manual is not available in this version."); });
  return panel;
}

// Builds the foldable preview and leaves it folded. The fold handlers are assigned before the
// first Collaps, so that they are in place for it, and MiniChroma_SeqMode comes last because it
// needs the finished widgets.
QWidget* TFrmManager::BuildPreview(QWidget* parent) {
  pnlPreview = Fold(parent, "pnlPreview", "Chromatogram preview", 160);
  QWidget* client = pnlPreview->GetClientWindow();
  auto* row = new QHBoxLayout;
  mmoFileInfo = Named(new QPlainTextEdit(client), "mmoFileInfo");
  mmoFileInfo->setReadOnly(true);
  mmoFileInfo->setPlainText("No file selected.");
  imgMiniChroma = Named(new QLabel(client), "imgMiniChroma");
  imgMiniChroma->setFixedWidth(120);
  Chroma = Named(new TChromaDisplay(client), "Chroma");
  row->addWidget(mmoFileInfo);
  row->addWidget(imgMiniChroma);
  row->addWidget(Chroma, 1);
  FoldLayout(pnlPreview)->addLayout(row, 1);
  // The height is taken just before expanding, while the panel still has its folded size; after
  // the expansion it could not be measured any more.
  pnlPreview->BeforeExpand = [this](QObject*) { FPreviewFoldedHeight = pnlPreview->height(); };
  pnlPreview->AfterExpand = [this](QObject*) {
    FitPreview(true);
    // Unfolding previews the file list's selection at once, so the user does not have to click the
    // file again.
    PreviewChromatogram(FileList);
  };
  pnlPreview->AfterCollaps = [this](QObject*) { FitPreview(false); };
  pnlPreview->Collaps();
  MiniChroma_SeqMode();
  return pnlPreview;
}

// ---------------------------------------------------------------- batch options

QWidget* TFrmManager::BuildBatchPage() {
  QWidget* page = Page(PageControl, "tabBatch", "Batch options");
  auto* v = new QVBoxLayout(page);
  auto* note = Named(new QLabel("The batch assembly settings (set separator, invariable part and "
                                "unpaired files) are shown here.",
                                page),
                     "lblBatchPlaceholder");
  note->setWordWrap(true);
  v->addWidget(note);
  v->addStretch();
  return page;
}

// ---------------------------------------------------------------- sequence processing options

QWidget* TFrmManager::BuildTrimPage() {
  QWidget* page = Page(PageControl, "tabTrim", "Sequence processing options");
  auto* grid = new QGridLayout(page);

  auto* trim = new QGroupBox("End trimming", page);
  auto* tv = new QVBoxLayout(trim);
  // A percentage of good bases: with the defaults 60 and 16, more than 60% of a 16-base window
  // must be good, which means at least 10 bases, since 9 of 16 is only 56%.
  spnGoodBasesNr = Spin(trim, "spnGoodBasesNr", 20, 100, 60);
  spnWindLength = Spin(trim, "spnWindLength", 4, 1000, 16);
  spnTrimmQvThres = Spin(trim, "spnTrimmQvThres", 1, 255, 20);
  auto* sentence = new QHBoxLayout;
  sentence->addWidget(new QLabel("Trim ends until there are more than", trim));
  sentence->addWidget(spnGoodBasesNr);
  sentence->addWidget(new QLabel("% good bases in a", trim));
  sentence->addWidget(spnWindLength);
  sentence->addWidget(new QLabel("bases window.", trim));
  sentence->addStretch();
  tv->addLayout(sentence);
  tv->addLayout(SpinRow("A base must have a QV higher than", spnTrimmQvThres,
                        "in order to be considered good (trusted)"));
  grid->addWidget(trim, 0, 0, 1, 2);

  auto* quality = new QGroupBox("Quality", page);
  auto* qv = new QVBoxLayout(quality);
  spnGapThreshold = Spin(quality, "spnGapThreshold", 1, 100, 22);
  qv->addLayout(SpinRow("Choose base over gap if base quality is at least", spnGapThreshold, ""));
  chkHomopolFix =
      Check(quality, qv, "chkHomopolFix", "Automatic homopolymer error correction", true);
  chkRecallNs = Check(quality, qv, "chkRecallNs", "Recall N peaks", true);
  chkRecomputeQV = Check(quality, qv, "chkRecomputeQV", "Re-compute base quality", false);
  chkTrustFasta = Check(quality, qv, "chkTrustFasta", "FASTA files are trusted", false);
  chkAltBsCaller =
      Check(quality, qv, "chkAltBsCaller", "[BT] Use alternate base calling method", false);
  // Decided once, while the page is built; a later change of the tester mode does not show or hide
  // the box on its own.
  chkAltBsCaller->setVisible(foundation::TAppData::TesterMode());
  chkRemLowQual = Check(quality, qv, "chkRemLowQual", "Reject low quality samples", false);
  qv->addStretch();
  grid->addWidget(quality, 1, 0);

  grpAssembler = Named(new QGroupBox("Sequence assembler", page), "grpAssembler");
  auto* av = new QVBoxLayout(grpAssembler);
  spnWordSize = Spin(grpAssembler, "spnWordSize", 5, 100, 20);
  spnIdentPerc = Spin(grpAssembler, "spnIdentPerc", 30, 100, 75);
  spnMinOverlap = Spin(grpAssembler, "spnMinOverlap", 5, 300, 25);
  av->addLayout(SpinRow("", spnWordSize, "Word size (default = 20 bases)"));
  av->addLayout(SpinRow("", spnIdentPerc, "Sample identity percent (default = 75%)"));
  av->addLayout(SpinRow("", spnMinOverlap, "Minimum overlap (default = 25 bases)"));
  av->addStretch();
  grid->addWidget(grpAssembler, 1, 1);

  auto* accept = new QGroupBox("Accept:", page);
  auto* ab = new QHBoxLayout(accept);
  const auto& presets = QualityPresets();
  // One object name for each preset, in the order of QualityPresets(). A preset added there needs
  // a name here too, or names[i] would read past the end of the array.
  const char* names[] = {"btnVeryLowQual", "btnLowQual", "btnNormalQual", "btnHighQual"};
  for (size_t i = 0; i < presets.size(); ++i) {
    auto* b = Named(new QPushButton(presets[i].Caption, accept), names[i]);
    ab->addWidget(b);
    // The position in btnPresets equals the preset's index; ApplyQualityPreset relies on this to
    // mark the active button.
    btnPresets.push_back(b);
    // The index is captured by value, because i is gone by the time a button is clicked.
    connect(b, &QPushButton::clicked, this, [this, i] { ApplyQualityPreset(static_cast<int>(i)); });
  }
  grid->addWidget(accept, 2, 0, 1, 2);
  chkAutoOpen = Check(page, nullptr, "chkAutoOpen", "Auto open this tab on assembly failure", true);
  grid->addWidget(chkAutoOpen, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);

  connect(spnMinOverlap, &QSpinBox::valueChanged, this, [this] { MinOverlapChanged(); });
  // The trim values change what the preview has to show, so each change draws the selected file
  // again. A preset that alters all three boxes therefore refreshes the preview three times.
  for (QSpinBox* spin : {spnGoodBasesNr, spnWindLength, spnTrimmQvThres})
    connect(spin, &QSpinBox::valueChanged, this, [this] { PreviewChromatogram(FileList); });
  connect(chkAltBsCaller, &QCheckBox::toggled, this,
          [this](bool on) { chkRecomputeQV->setEnabled(!on); });
  return page;
}

// Keeps the minimum overlap from dropping below the word size. With word size 20, an overlap of 15
// brings up the message and is then raised to 20; 20 itself is accepted.
void TFrmManager::MinOverlapChanged() {
  if (spnMinOverlap->value() >= spnWordSize->value()) return;
  foundation::ShowMsgBox("This parameter must be equal or higher than 'Word size'",
                         "Invalid overlap parameter",
                         platform::MB_OK | platform::MB_ICONINFORMATION);
  // setValue emits valueChanged and enters this method again. The nested call sees equal values
  // and returns on the first line, so there is no loop and no second message. The word size is at
  // most 100, which fits the overlap's range up to 300.
  spnMinOverlap->setValue(spnWordSize->value());
}

// Writes one preset into the boxes and marks it in the menu and on the buttons. Index counts from
// 0 in the order of QualityPresets(). at() throws std::out_of_range for a bad index; a negative
// one becomes a huge size_t and is caught as well.
void TFrmManager::ApplyQualityPreset(int Index) {
  const RQualityPreset& p = QualityPresets().at(static_cast<size_t>(Index));
  // Identity and word size first, so that the overlap check never fires during a preset.
  spnIdentPerc->setValue(p.IdentPerc);
  // The overlap handler compares with the word size shown at that moment. If the overlap were set
  // first, a preset with a small overlap would be measured against the old, larger word size and
  // be raised with a message.
  spnWordSize->setValue(p.WordSize);
  spnMinOverlap->setValue(p.MinOverlap);
  spnGoodBasesNr->setValue(p.GoodBases);
  spnWindLength->setValue(p.Window);
  spnTrimmQvThres->setValue(p.GoodQV);
  // Presets 0 and 1 share the low quality entry, so index 0 ticks it too. Setting the marks from
  // code does not emit triggered, so the menu does not apply a preset a second time.
  mnuOptLow->setChecked(Index <= 1);
  mnuOptAverage->setChecked(Index == 2);
  mnuOptHigh->setChecked(Index == 3);
  for (size_t i = 0; i < btnPresets.size(); ++i)
    btnPresets[i]->setDefault(static_cast<int>(i) == Index);
}

// The members are filled by position and are all plain numbers from spin boxes, so the order must
// match REngTrim: good base percentage, window length, quality threshold. A swapped pair would
// still compile.
sequence::REngTrim TFrmManager::GetTrimParam() const {
  return {spnGoodBasesNr->value(), spnWindLength->value(), spnTrimmQvThres->value()};
}

// Filled by position as well: word size, identity percentage, minimum overlap. The values are read
// afresh at each call, so nothing has to be stored when a box changes.
sequence::REngAsm TFrmManager::GetAssemblyParam() const {
  return {spnWordSize->value(), spnIdentPerc->value(), spnMinOverlap->value()};
}

// The order here is distance, ratio, overlap, while the page shows the ratio first. Follow the
// structure and not the page when changing this line. BuildMutationPage must have run before.
sequence::REngSNP TFrmManager::GetSnpParam() const {
  return {spnSnpDistance->value(), spnSnpRatio->value(), spnMutantOverlap->value()};
}

// ---------------------------------------------------------------- mutation settings

QWidget* TFrmManager::BuildMutationPage() {
  QWidget* page = Page(PageControl, "tabMutations", "Mutation settings");
  auto* v = new QVBoxLayout(page);
  auto* group = new QGroupBox("Secondary peaks", page);
  auto* g = new QVBoxLayout(group);
  spnSnpRatio = Spin(group, "spnSnpRatio", 20, 99, 50);
  spnSnpDistance = Spin(group, "spnSnpDistance", 5, 99, 50);
  spnMutantOverlap = Spin(group, "spnMutantOverlap", 20, 99, 70);
  g->addLayout(SpinRow("", spnSnpRatio, "Polymorphic/reference peak area (%)"));
  g->addLayout(SpinRow("", spnSnpDistance, "Distance to scan (%)"));
  g->addLayout(SpinRow("", spnMutantOverlap, "Polymorphic/reference peak area overlap (%)"));
  v->addWidget(group);
  v->addStretch();
  return page;
}

// ---------------------------------------------------------------- project options (assembly)

QWidget* TFrmManager::BuildProjOptPage() {
  QWidget* page = Page(PageControl, "tabProjOpt", "Project options");
  auto* grid = new QGridLayout(page);

  auto* naming = new QGroupBox("Project name", page);
  auto* nv = new QVBoxLayout(naming);
  spnMaxProjName = Spin(naming, "spnMaxProjName", 5, 200, 45);
  nv->addLayout(SpinRow("Truncate the length of the project name at", spnMaxProjName, "chars"));
  chkAppendPrefix = Check(naming, nv, "chkAppendPrefix",
                          "Append \"Contig\" at the beginning of the contig file name", true);
  nv->addStretch();
  grid->addWidget(naming, 0, 0);

  auto* format = new QGroupBox("Contig format", page);
  auto* fv = new QVBoxLayout(format);
  // The three formats exclude each other because they share the parent box. The same holds for the
  // file operations below, so each set has to keep a group box of its own.
  rdFas = Radio(format, fv, "rdFas", "FASTA format", true);
  rdSEQ = Radio(format, fv, "rdSEQ", "SEQ format");
  rdTXT = Radio(format, fv, "rdTXT", "TXT format");
  fv->addStretch();
  grid->addWidget(format, 0, 1);

  auto* save = new QGroupBox("Auto save", page);
  auto* sv = new QVBoxLayout(save);
  chkAutoSaveCntg = Check(save, sv, "chkAutoSaveCntg", "Auto save contig to disk", true);
  chkAutoSavePrj = Check(save, sv, "chkAutoSavePrj", "Auto save project to disk", true);
  chkAutoSaveLog = Check(save, sv, "chkAutoSaveLog", "Auto save log to disk", true);
  sv->addStretch();
  grid->addWidget(save, 1, 0);

  auto* fileOp = new QGroupBox("File operation for invalid/unassembled files", page);
  auto* ov = new QVBoxLayout(fileOp);
  radMoveFiles = Radio(fileOp, ov, "radMoveFiles", "Move files to a separate folder");
  radCopyFiles = Radio(fileOp, ov, "radCopyFiles", "Copy files to a separate folder", true);
  radDontMove = Radio(fileOp, ov, "radDontMove", "Do nothing (don't move files)");
  ov->addStretch();
  grid->addWidget(fileOp, 1, 1);

  auto* direction = new QGroupBox("Sequence direction", page);
  auto* dv = new QVBoxLayout(direction);
  chkSeqDir = Check(direction, dv, "chkSeqDir", "Enable direction auto-detection", false);
  // Positions are counted from 1 as the user sees them, so 0 is not offered.
  spnSeqDir = Spin(direction, "spnSeqDir", 1, 256, 1);
  // The position box and its label are enabled together.
  auto* position = Named(new QWidget(direction), "pnlSeqDirPos");
  auto* positionRow =
      SpinRow("Character at position", spnSeqDir, "indicates the direction of the sequence");
  positionRow->setContentsMargins(0, 0, 0, 0);
  position->setLayout(positionRow);
  dv->addWidget(position);
  grpSeqDirTest = Named(new QGroupBox("Test box", direction), "grpSeqDirTest");
  auto* tv = new QVBoxLayout(grpSeqDirTest);
  lblSeqDirTest = Named(new QLabel(grpSeqDirTest), "lblSeqDirTest");
  lblSeqDirTest->setFont(QFont("Courier New"));
  lblDirection = Named(new QLabel(grpSeqDirTest), "lblDirection");
  tv->addWidget(lblSeqDirTest);
  tv->addWidget(lblDirection);
  dv->addWidget(grpSeqDirTest);
  grid->addWidget(direction, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  // toggled is not emitted for the initial state, so the disabled look that goes with the unticked
  // chkSeqDir has to be set by hand.
  position->setEnabled(false);
  grpSeqDirTest->setEnabled(false);

  for (QRadioButton* r : {rdFas, rdSEQ, rdTXT})
    connect(r, &QRadioButton::toggled, this, [this] { ShowPathLength(); });
  connect(chkAppendPrefix, &QCheckBox::toggled, this, [this] { ShowPathLength(); });
  // position is a local pointer, captured by value; the widget belongs to the direction box and
  // lives as long as the page, so the handler may use it later.
  connect(chkSeqDir, &QCheckBox::toggled, this, [this, position](bool on) {
    position->setEnabled(on);
    grpSeqDirTest->setEnabled(on);
    RunDirectionTest();
  });
  connect(spnSeqDir, &QSpinBox::valueChanged, this, [this] { RunDirectionTest(); });
  return page;
}

// Shows how the current position setting reads a sample name. The name comes from the job list if
// that has entries, otherwise from the first file in the explorer.
void TFrmManager::RunDirectionTest() {
  // The null test covers a call from the explorer's handlers before BuildProjOptPage has created
  // the box. With detection off the test box is disabled, so there is nothing to refresh.
  if (!chkSeqDir || !chkSeqDir->isChecked()) return;
  std::string name;
  if (JobList->Count() > 0) {
    // An entry without selection: the first entry stands in.
    const int row = JobList->ItemIndex() >= 0 ? JobList->ItemIndex() : 0;
    // stem() drops the folder and the last extension only: /data/Sample1_F.ab1 gives Sample1_F,
    // and a.b.ab1 gives a.b. Positions are therefore counted within the bare name.
    name = std::filesystem::path(JobList->Item(row)).stem().string();
  } else if (FileList->Count() > 0) {
    name = std::filesystem::path(FileList->item(0)->text().toStdString()).stem().string();
  }
  if (name.empty()) {
    lblSeqDirTest->setText("Preview not available. The JOB LIST is empty.");
    return;
  }
  const int position = spnSeqDir->value();
  // The pointer text and DirectionOf get the same name and position, so the picture and the
  // verdict below it refer to the same character.
  lblSeqDirTest->setText(QString::fromStdString(DirectionPointer(name, position)));
  const TDirection direction = DirectionOf(name, position);
  if (direction == drTooShort || direction == drNoName) return;
  lblDirection->setText(QString::fromStdString(DirectionText(direction)));
  // Forward is green and reverse is blue; whatever other result gets this far is shown in red.
  const char* colour = direction == drForward ? "green" : direction == drReverse ? "blue" : "red";
  lblDirection->setStyleSheet(QString("color: %1").arg(colour));
}

// ---------------------------------------------------------------- project options (conversion)

QWidget* TFrmManager::BuildBatchProjOptPage() {
  QWidget* page = Page(PageControl, "tabBatchProjOpt", "Project options");
  auto* grid = new QGridLayout(page);

  auto* presetRow = new QHBoxLayout;
  lblPresets = Named(new QLabel("Presets:", page), "lblPresets");
  cmbPresets = Named(new QComboBox(page), "cmbPresets");
  cmbPresets->setPlaceholderText("Choose...");
  for (const std::string& name : ConversionPresetNames())
    cmbPresets->addItem(QString::fromStdString(name));
  // Index -1 means no selection, so the combo box shows its placeholder and does not suggest that
  // a preset is in force.
  cmbPresets->setCurrentIndex(-1);
  presetRow->addWidget(lblPresets);
  presetRow->addWidget(cmbPresets, 1);
  grid->addLayout(presetRow, 0, 0, 1, 2);

  auto* output = new QGroupBox("Output", page);
  auto* ov = new QVBoxLayout(output);
  radMultiFasta =
      Radio(output, ov, "radMultiFasta", "Put all input files in a single multiFASTA file", true);
  radSnglFasta =
      Radio(output, ov, "radSnglFasta", "Convert each input file to a separate FASTA file");
  chkSubFolder = Check(output, ov, "chkSubFolder", "Place output file(s) in a new folder", true);
  // These two boxes get no layout here, because goTo puts each into a row together with its
  // button.
  chkRemVectors = Check(output, nullptr, "chkRemVectors", "Remove vectors", true);
  chkTrimEnds = Check(output, nullptr, "chkTrimEnds", "Trim low quality ends", true);
  // "Go to" opens the page that holds the settings of the step.
  // The pages are looked up on the click: they are built after this one.
  auto goTo = [this, output, ov](QCheckBox* box, const char* name, QWidget* TFrmManager::*target) {
    auto* row = new QHBoxLayout;
    auto* button = Named(new QPushButton("Go to", output), name);
    row->addWidget(box);
    row->addWidget(button);
    row->addStretch();
    ov->addLayout(row);
    // target is a pointer to a member, and this->*target is evaluated on the click. Passing the
    // page itself would capture the value the member has now, before that page is built.
    connect(button, &QPushButton::clicked, this,
            [this, target] { PageControl->setCurrentWidget(this->*target); });
  };
  goTo(chkRemVectors, "btnGoToVectors", &TFrmManager::tabVectors);
  goTo(chkTrimEnds, "btnGoToTrim", &TFrmManager::tabTrim);
  spnSplit = Spin(output, "spnSplit", 10, 99999999, 80);
  ov->addLayout(SpinRow("Wrap after", spnSplit, "bases"));
  chkExtraSepar = Check(output, ov, "chkExtraSepar", "Add empty line", true);
  ov->addStretch();
  grid->addWidget(output, 1, 0, 2, 1);

  grpNameStart = Named(new QGroupBox("Name begins with:", page), "grpNameStart");
  auto* sv = new QVBoxLayout(grpNameStart);
  radOrigName = Radio(grpNameStart, sv, "radOrigName", "Original file name", true);
  auto* userRow = new QHBoxLayout;
  // The button sits in a row with its edit, but its parent is still grpNameStart, so it belongs to
  // the same exclusive set as the other two.
  radUserDefined = Radio(grpNameStart, nullptr, "radUserDefined", "This string:");
  edtUserName = Named(new QLineEdit("Sample_", grpNameStart), "edtUserName");
  userRow->addWidget(radUserDefined);
  userRow->addWidget(edtUserName, 1);
  sv->addLayout(userRow);
  radNothing1 = Radio(grpNameStart, sv, "radNothing1", "Nothing");
  grid->addWidget(grpNameStart, 1, 1);

  grpNameEnd = Named(new QGroupBox("Name ends with:", page), "grpNameEnd");
  auto* ev = new QVBoxLayout(grpNameEnd);
  radIncrement = Radio(grpNameEnd, ev, "radIncrement", "An incrementing number", true);
  radComment = Radio(grpNameEnd, ev, "radComment", "Comments");
  chkUseFileName2 =
      Check(grpNameEnd, ev, "chkUseFileName2", "Use filename if no comment found", true);
  radNothing2 = Radio(grpNameEnd, ev, "radNothing2", "Nothing");
  grid->addWidget(grpNameEnd, 2, 1);

  auto* comments = new QGroupBox("Comments", page);
  auto* cv = new QVBoxLayout(comments);
  radOrigComment = Radio(comments, cv, "radOrigComment", "Keep original comments", true);
  radFNameComment = Radio(comments, cv, "radFNameComment", "File name as comment");
  radNoComments = Radio(comments, cv, "radNoComments", "No comments");
  chkUseFileName = Check(comments, cv, "chkUseFileName", "Use filename if no comment found", true);
  grid->addWidget(comments, 3, 0);

  lblOverwriteWarn =
      Named(new QLabel("Please make sure your output files have unique names or that you put the "
                       "in a separate folder else the program may overwrite your input files.",
                       page),
            "lblOverwriteWarn");
  lblOverwriteWarn->setWordWrap(true);
  lblOverwriteWarn->setStyleSheet("color: #c00000");
  grid->addWidget(lblOverwriteWarn, 3, 1);
  auto* manual = Named(new QPushButton("Online manual", page), "btnConvOnlineManual");
  connect(manual, &QPushButton::clicked, this,
          [] { SetStatusText("The online manual is not available in this version."); });
  grid->addWidget(manual, 4, 1, Qt::AlignRight);
  grid->setRowStretch(5, 1);

  // Radio buttons of one group exclude each other within their box only.
  auto group = [this](std::initializer_list<QRadioButton*> buttons) {
    // The group is owned by the form and only ties the buttons together; it does not own them.
    auto* g = new QButtonGroup(this);
    for (QRadioButton* b : buttons)
      g->addButton(b);
  };
  group({radMultiFasta, radSnglFasta});
  group({radOrigName, radUserDefined, radNothing1});
  group({radIncrement, radComment, radNothing2});
  group({radOrigComment, radFNameComment, radNoComments});

  // Clicking cannot untick this box: Qt has already flipped it when clicked arrives, and the
  // handler turns it on again. setChecked does not emit clicked, so the handler does not call
  // itself.
  connect(chkUseFileName2, &QCheckBox::clicked, this,
          [this] { chkUseFileName2->setChecked(true); });
  auto onChoice = [this](QRadioButton* button, auto apply) {
    // clicked comes from the user alone, not from setChecked, so writing the options back does not
    // start this handler again. All fields are read and written, so a rule that changes another
    // group's choice is visible on the page at once.
    connect(button, &QRadioButton::clicked, this, [this, apply] {
      if (FConvUpdating) return;
      RConversionOptions options = ConversionOptions();
      apply(options);
      ShowConversionOptions(options);
    });
  };
  onChoice(radOrigName, [](RConversionOptions& o) { o.ChooseStart(nsOrigName); });
  onChoice(radUserDefined, [](RConversionOptions& o) { o.ChooseStart(nsUserDefined); });
  onChoice(radNothing1, [](RConversionOptions& o) { o.ChooseStart(nsNothing); });
  onChoice(radIncrement, [](RConversionOptions& o) { o.ChooseEnd(neIncrement); });
  onChoice(radComment, [](RConversionOptions& o) { o.ChooseEnd(neComment); });
  onChoice(radNothing2, [](RConversionOptions& o) { o.ChooseEnd(neNothing); });
  // The format's own choice is already made when clicked: compare with the state before.
  connect(radMultiFasta, &QRadioButton::toggled, this, [this](bool) { ConversionChoiceMade(); });
  // The single format button needs no connection of its own: the two formats are exclusive, so
  // radMultiFasta toggles whichever of them is chosen.
  connect(chkSubFolder, &QCheckBox::toggled, this, [this] { ConversionChoiceMade(); });
  // activated fires only when the user picks an entry, even the same one again, so a preset can be
  // restored after single options were changed.
  connect(cmbPresets, &QComboBox::activated, this,
          [this](int index) { ApplyConversionPreset(cmbPresets->itemText(index).toStdString()); });
  // Brings the enabled states and the warning in line with the default choices. It must come after
  // all the widgets of the page, since ShowConversionOptions touches nearly all of them.
  ConversionChoiceMade();
  return page;
}

// Reads the page into a structure without changing anything. The last branch of each choice is the
// default, so a group with no button checked yields the original name, the incrementing number or
// the original comments.
RConversionOptions TFrmManager::ConversionOptions() const {
  RConversionOptions o;
  o.Start = radUserDefined->isChecked() ? nsUserDefined
            : radNothing1->isChecked()  ? nsNothing
                                        : nsOrigName;
  o.UserName = edtUserName->text().toStdString();
  o.End = radComment->isChecked() ? neComment : radNothing2->isChecked() ? neNothing : neIncrement;
  o.SubFolder = chkSubFolder->isChecked();
  o.MultiFasta = radMultiFasta->isChecked();
  o.RemVectors = chkRemVectors->isChecked();
  o.TrimEnds = chkTrimEnds->isChecked();
  o.Comments = radFNameComment->isChecked() ? ckFileName
               : radNoComments->isChecked() ? ckNone
                                            : ckOriginal;
  o.ExtraSepar = chkExtraSepar->isChecked();
  o.WrapAfter = spnSplit->value();
  return o;
}

// Writes a complete set of options to the page. Checking one button of an exclusive group clears
// the others, so only the chosen one is set.
void TFrmManager::ShowConversionOptions(const RConversionOptions& o) {
  // Setting the format or the sub folder box emits toggled, which leads to ConversionChoiceMade.
  // Without this flag it would read a page that is only partly updated and write that mixture
  // back.
  FConvUpdating = true;
  (o.Start == nsUserDefined ? radUserDefined
   : o.Start == nsNothing   ? radNothing1
                            : radOrigName)
      ->setChecked(true);
  edtUserName->setText(QString::fromStdString(o.UserName));
  (o.End == neComment   ? radComment
   : o.End == neNothing ? radNothing2
                        : radIncrement)
      ->setChecked(true);
  chkSubFolder->setChecked(o.SubFolder);
  (o.MultiFasta ? radMultiFasta : radSnglFasta)->setChecked(true);
  chkRemVectors->setChecked(o.RemVectors);
  chkTrimEnds->setChecked(o.TrimEnds);
  (o.Comments == ckFileName ? radFNameComment
   : o.Comments == ckNone   ? radNoComments
                            : radOrigComment)
      ->setChecked(true);
  chkExtraSepar->setChecked(o.ExtraSepar);
  // The box clamps to its range: a wrap length below 10 is shown, and read back later, as 10.
  spnSplit->setValue(o.WrapAfter);
  FConvUpdating = false;
  // Remembers the format now on the page, so that the next change of chkSubFolder is not mistaken
  // for a change of format.
  FLastMulti = o.MultiFasta;
  // Disabling keeps the checked buttons as they are, so the user's naming choice is still there
  // when naming is enabled again.
  grpNameStart->setEnabled(o.NamingEnabled());
  grpNameEnd->setEnabled(o.NamingEnabled());
  radNoComments->setEnabled(o.NamingEnabled());
  lblOverwriteWarn->setVisible(o.OverwriteWarning());
}

// Called when the format or the sub folder choice changes. Going from single files with "No
// comments" to multiFASTA makes the format differ from FLastMulti, and the comments return to the
// original ones. Ticking only the sub folder leaves the format equal and "No comments" in place.
void TFrmManager::ConversionChoiceMade() {
  if (FConvUpdating) return;
  RConversionOptions options = ConversionOptions();
  // A chosen "No comments" falls back to the original comments when the format changes.
  if (options.MultiFasta != FLastMulti && options.Comments == ckNone) options.Comments = ckOriginal;
  FLastMulti = options.MultiFasta;
  ShowConversionOptions(options);
}

// Starts from the current page, so fields that a preset does not set keep their values. An unknown
// name returns early and changes nothing. The comment fallback of ConversionChoiceMade is not
// applied, because FConvUpdating blocks it while the preset is shown.
void TFrmManager::ApplyConversionPreset(const std::string& Name) {
  RConversionOptions options = ConversionOptions();
  // The namespace is written out because the member function of the same name hides the free one.
  if (!dnawelto::ApplyConversionPreset(Name, options)) return;
  ShowConversionOptions(options);
}

// ---------------------------------------------------------------- vector removal

QWidget* TFrmManager::BuildVectorPage() {
  QWidget* page = Page(PageControl, "tabVectors", "Vector removal");
  auto* grid = new QGridLayout(page);
  lblVectorTitle = Named(Title("Recognition sequence for vector cleaning", page), "lblVectorTitle");
  grid->addWidget(lblVectorTitle, 0, 0, 1, 2);
  lstVectors = Named(new sequence::TQuarnVectorList(page), "lstVectors");
  lstVectors->SetSorted(true);
  // The list gets the raw pointer that RamLog holds at this moment and does not own it, so the log
  // must be created before this page and must outlive the list.
  lstVectors->SetLog(RamLog.get());
  grid->addWidget(lstVectors, 1, 0, 3, 1);

  auto* edit = new QGroupBox("New recognition sequence", page);
  auto* ev = new QGridLayout(edit);
  edtVectorName = Named(new QLineEdit(edit), "edtVectorName");
  edtVectorName->setToolTip(
      "No more than 25 characters (else, the name will be truncated at 25 characters).");
  edtVectorSeq = Named(new QLineEdit(edit), "edtVectorSeq");
  btnVectorAdd = Named(new QPushButton("Add", edit), "btnVectorAdd");
  ev->addWidget(new QLabel("Vector name", edit), 0, 0);
  ev->addWidget(edtVectorName, 0, 1);
  ev->addWidget(new QLabel("Vector sequence", edit), 1, 0);
  ev->addWidget(edtVectorSeq, 1, 1);
  ev->addWidget(btnVectorAdd, 2, 1, Qt::AlignRight);
  grid->addWidget(edit, 1, 1);

  auto* buttons = new QHBoxLayout;
  btnVectorDelete = Named(new QPushButton("Delete", page), "btnVectorDelete");
  btnVectorApply = Named(new QPushButton("Apply", page), "btnVectorApply");
  btnVectorCancel = Named(new QPushButton("Cancel", page), "btnVectorCancel");
  buttons->addWidget(btnVectorDelete);
  buttons->addWidget(btnVectorApply);
  buttons->addWidget(btnVectorCancel);
  buttons->addStretch();
  grid->addLayout(buttons, 2, 1);

  auto* cut = new QGroupBox("Recognition sequence", page);
  auto* cv = new QVBoxLayout(cut);
  radVectorCut = Radio(cut, cv, "radVectorCut", "Cut recognition sequence");
  radVectorKeep = Radio(cut, cv, "radVectorKeep", "Keep recognition sequence", true);
  chkShowVectors = Check(cut, cv, "chkShowVectors", "Highlight recognition sequence", true);
  imgVectorCut = Named(new QLabel(cut), "imgVectorCut");
  cv->addWidget(imgVectorCut);
  cv->addStretch();
  grid->addWidget(cut, 3, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  connect(btnVectorAdd, &QPushButton::clicked, this, [this] {
    // At most 25 characters (not bytes: a name is never cut inside a character).
    const std::string name = platform::U32ToUtf8(
        platform::Utf8ToU32(foundation::TrimBlanks(edtVectorName->text().toStdString()))
            .substr(0, 25));
    // When AddVector refuses the entry, the fields keep their text so that the user can correct
    // it; they are cleared only after success.
    if (!lstVectors->AddVector(name, edtVectorSeq->text().toStdString(), true)) return;
    edtVectorName->clear();
    edtVectorSeq->clear();
  });
  connect(lstVectors, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // Name and sequence are read before the row is taken out, since the row number is valid only
    // until then. Text already in the fields is overwritten.
    const int row = lstVectors->row(item);
    edtVectorName->setText(QString::fromStdString(lstVectors->RowName(row)));
    edtVectorSeq->setText(QString::fromStdString(lstVectors->RowValue(row)));
    // takeItem removes the row and passes the item to the caller, so it has to be deleted here or
    // it would leak.
    delete lstVectors->takeItem(row);
  });
  connect(btnVectorDelete, &QPushButton::clicked, this, [this] { lstVectors->DeleteSelected(); });
  connect(btnVectorApply, &QPushButton::clicked, this, [this] { VectorApply(); });
  connect(btnVectorCancel, &QPushButton::clicked, this, [this] { lstVectors->Cancel(); });
  // Cut and keep exclude each other, so the toggling of one button reports both directions.
  connect(radVectorCut, &QRadioButton::toggled, this, [this] { VectorChoiceChanged(); });
  // The initial choice was made before the signal was connected, so the picture and the vector
  // processor are set once by hand.
  VectorChoiceChanged();
  return page;
}

// Passes the cut or keep choice to the vector processor and shows the picture that belongs to it.
// The picture is optional: if the file is missing the label is left alone, and the processor still
// gets the setting.
void TFrmManager::VectorChoiceChanged() {
  const bool keep = radVectorKeep->isChecked();
  const std::filesystem::path picture =
      platform::SystemFolder() / "Graphics" /
      (keep ? "seq recognition - keep.png" : "seq recognition - cut.png");
  // With an error_code the test returns false for a missing or unreadable path where the other
  // overload may throw.
  std::error_code ec;
  if (std::filesystem::is_regular_file(picture, ec))
    imgVectorCut->setPixmap(QPixmap(QString::fromStdString(picture.string())));
  lstVectors->VectorProcessor().SetKeep(keep);
}

} // namespace dnawelto
