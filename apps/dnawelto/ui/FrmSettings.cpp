/*
 * Builds the settings window page by page and hands its values to jobs, grids and chromatogram
 * displays on request. The controls themselves are the store for most settings; only the grid
 * font, its colour and the cursor path live in fields. Two colour tables drive the creation of the
 * colour shapes, their INI keys and their defaults, and the code later finds a shape again by its
 * object name. The constructor sets built-in values and does not read the INI file, so LoadINIFile
 * has to be called separately, while the destructor saves by itself. OK and Apply only emit
 * SettingsApplied; the ApplySettingsOn methods do the copying.
 */
#include "apps/dnawelto/ui/FrmSettings.h"

#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/FrmGrid.h"

#include "apps/dnawelto/ui/ChromaViewer.h"
#include "apps/dnawelto/ui/Translator.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/csShell.h"
#include "foundation/csSystem.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/cvIniFile.h"
#include "sequence/QuarnDNA.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace dnawelto {

using foundation::TColor;
using foundation::TShape;

namespace {

constexpr const char* kSection = "SettingsForm";

// One row ties together a shape's object name, its label, its INI key and its default colour.
// Changing Name breaks the lookups through ShapeColor, and changing Key loses the colour a user
// has stored.
struct RColorDef {
  const char* Name;
  const char* Caption;
  const char* Key;
  TColor Default;
};

// Row i belongs to GridColors[i], because BuildAssemblyWindow creates the shapes in this order.
// Loading and saving pair the two by index.
const std::vector<RColorDef>& GridColorDefs() {
  static const std::vector<RColorDef> defs = {
      {"colA", "A", "Grid_color_A", 0x00C000},
      {"colC", "C", "Grid_color_C", 0xFF0000},
      {"colG", "G", "Grid_color_G", 0x000000},
      {"colT", "T", "Grid_color_T", 0x0000FF},
      {"colN", "N", "Grid_color_N", 0x808080},
      {"colGap", "Gap", "Grid_color_Gap", 0x587694},
      {"clrErrorBkg", "Mismatch", "Grid_color_ErrorBkg", 0x3388FF},
      {"clrSolved", "Solved mismatch", "Grid_color_Solved", 0x56EBAC},
      {"clrBkg", "Grid background", "Grid_color_Bkg", 0xEDEDE7},
      {"clrPrimerBkg", "Primer background", "Grid_color_PrimerBkg", 0xFCFF88},
      {"clrBookText", "Bookmark text", "Grid_color_BookText", 0xFFFFFF},
      {"clrBookBkg", "Bookmark background", "Grid_color_BookBkg", 0x000000},
      {"clrRainbText", "Text color in 'rainbow' mode", "Grid_color_RainbText", 0x0085EC},
      {"clrSelectedBkg", "Selection background", "Grid_color_SelectedBkg", 0x00FFFF},
  };
  return defs;
}

// The names must differ from those in the grid table ("clrA" here, "colA" there), since ShapeColor
// searches the whole window by name and could otherwise return the wrong shape.
const std::vector<RColorDef>& ChromaColorDefs() {
  static const std::vector<RColorDef> defs = {
      {"clrA", "A", "Chroma_Base_A", 0x00C000},
      {"clrC", "C", "Chroma_Base_C", 0xFF0000},
      {"clrG", "G", "Chroma_Base_G", 0x000000},
      {"clrT", "T", "Chroma_Base_T", 0x0000FF},
      {"clrN", "N", "Chroma_Base_N", 0x808080},
      {"clrPasiveBkg", "Passive chroma", "Chroma_PasiveBkg", 0xF9F0F1},
      {"clrActiveBkg", "Active chroma", "Chroma_ActiveBkg", 0xEFFEEE},
  };
  return defs;
}

// The object name is more than a label: ShapeColor relies on it to find the colour shapes.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QCheckBox* Check(QWidget* page, QLayout* layout, const char* name, const char* caption,
                 bool checked) {
  auto* box = Named(new QCheckBox(QString::fromUtf8(caption), page), name);
  box->setChecked(checked);
  layout->addWidget(box);
  return box;
}

// The range is set before the value because a new QSpinBox covers 0 to 99 and clamps. In the other
// order, the header length of 110 would end up as 99. The caller places the box in a layout.
QSpinBox* Spin(QWidget* page, const char* name, int low, int high, int value) {
  auto* spin = Named(new QSpinBox(page), name);
  spin->setRange(low, high);
  spin->setValue(value);
  spin->setFixedWidth(70);
  return spin;
}

// Tabs appear in the order of these calls, and the index of the current one is what gets stored as
// "LastSetingsTab".
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = Named(new QWidget(tabs), name);
  tabs->addTab(page, caption);
  return page;
}

// Clicking a colour shape opens the colour dialog with its colour.
class TColorClick : public QObject {
public:
  using QObject::QObject;

protected:
  // The cast holds only because ColorShape installs this filter on TShape objects and nothing
  // else. A cancelled dialog returns an invalid colour and leaves the shape as it was. Returning
  // true consumes the release; other events go on to the shape.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* shape = static_cast<TShape*>(watched);
    const QColor chosen =
        QColorDialog::getColor(foundation::ToQColor(shape->BrushColor()), shape->window());
    if (chosen.isValid()) shape->SetBrushColor(foundation::FromQColor(chosen));
    return true;
  }
};

} // namespace

// The position of an item is part of its meaning: row i of the FileTypes list is item i,
// DefaultFileAssoc selects rows 1 to 10 by number, and ScfFileAssoc uses row 0. Inserting an item
// means adjusting those. A null GrayKey marks an item that has no third, grey state.
const std::vector<RFileTypeItem>& FileTypeItems() {
  static const std::vector<RFileTypeItem> items = {
      {"*.scf", "*.scf", "*.scf_Gray", true, false},
      {"*.seq", "*.seq", "*.seq_Gray", true, false},
      {"*.abi", "*.abi", "*.abi_Gray", true, false},
      {"*.ab", "*.ab", "*.ab_Gray", true, false},
      {"*.ab1", "*.ab1", "*.ab1_Gray", true, false},
      {"*.fasta", "*.fasta", "*.fasta_Gray", true, false},
      {"*.fa", "*.fa", "*.fa_Gray", true, true},
      {"*.fas", "*.fas", "*.fas_Gray", true, true},
      {"*.fsa", "*.fsa", "*.fsa_Gray", true, true},
      {"*.fst", "*.fst", "*.fst_Gray", true, true},
      {"*.WeltoProj", "*.WeltoProj", "*.Wel_Gray", true, true},
      {"*.gen", "*.gen", nullptr, false, false},
      {"*.gb", "*.gb", nullptr, false, false},
      {"*.gbwithparts", "*.GbWithParts", nullptr, false, false},
  };
  return items;
}

// The lambda fills the list once, on the first call. The stored pointers refer to string literals,
// so they stay valid for the whole run.
const std::vector<const char*>& TFrmSettings::GridColorKeys() {
  static const std::vector<const char*> keys = [] {
    std::vector<const char*> k;
    for (const auto& d : GridColorDefs())
      k.push_back(d.Key);
    return k;
  }();
  return keys;
}

const std::vector<const char*>& TFrmSettings::ChromaColorKeys() {
  static const std::vector<const char*> keys = [] {
    std::vector<const char*> k;
    for (const auto& d : ChromaColorDefs())
      k.push_back(d.Key);
    return k;
  }();
  return keys;
}

TFrmSettings::TFrmSettings(QWidget* parent)
    : QWidget(parent), FGridFontColor(foundation::clWindowText) {
  setObjectName("FrmSettings");
  setWindowTitle("Settings");
  // Set before the pages are built, because BuildAssemblyWindow calls ShowFont, which reads this
  // font.
  FGridFont = QFont("Tahoma");
  FGridFont.setPixelSize(11);

  auto* layout = new QVBoxLayout(this);
  Master = Named(new QTabWidget(this), "Master");
  layout->addWidget(Master);
  // The order of these calls is the order of the tabs. As the last used tab is stored by index, a
  // page inserted in the middle makes an old stored index open a different page.
  BuildGeneral();
  BuildFileAssociation();
  BuildProjectManager();
  BuildAssemblyWindow();
  BuildAssemblySettings();
  BuildChromaViewer();
  BuildLog();

  auto* bottom = new QHBoxLayout;
  auto* note = Named(
      new QLabel("Note: Some settings will not be applied to already open windows/projects.", this),
      "lblNote");
  bottom->addWidget(note, 1);
  btnOk = Named(new QPushButton("OK", this), "btnOk");
  btnApply = Named(new QPushButton("Apply", this), "btnApply");
  bottom->addWidget(btnOk);
  bottom->addWidget(btnApply);
  layout->addLayout(bottom);
  // The signal goes out first, then close() leads to closeEvent, which minimizes the window
  // instead of closing it.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    btnApplyClick();
    close();
  });
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  resize(680, 460);
}

// Saving works here because the child controls are deleted later, by QWidget's destructor.
TFrmSettings::~TFrmSettings() {
  try {
    SaveINIFile();
  } catch (const std::exception&) {
    // The INI classes report their own errors; a window going away must not throw.
  }
}

// The states given here hold until LoadINIFile runs. That method repeats them as the fallback for
// missing keys, so a default has to be changed in both places; "TipsInStsBar", for example, is
// false in both.
QWidget* TFrmSettings::BuildGeneral() {
  QWidget* page = Page(Master, "tabGeneral", "General");
  auto* v = new QVBoxLayout(page);
  chkTTipsPopup = Check(page, v, "chkTTipsPopup", "Show hints as tooltips", true);
  chkSounds = Check(page, v, "chkSounds", "Use sounds", true);
  chkTipsStsbar = Check(page, v, "chkTipsStsbar", "Show hints in status bar", false);
  chkShowRAM = Check(page, v, "chkShowRAM", "Show memory usage", true);
  chkAlpha = Check(page, v, "chkAlpha", "Use alpha transparency", false);
  chkAutoAlign = Check(page, v, "chkAutoAlign", "Auto-align windows", true);
  chkHideScrlBar = Check(page, v, "chkHideScrlBar", "[disabled] Hide scrollbars", true);
  // The box is hidden but must exist: LoadINIFile and SaveINIFile still carry its state under
  // "HideScrolBars".
  chkHideScrlBar->setVisible(false);
  chkShowWrkFlw2 = Check(page, v, "chkShowWrkFlw2", "Show workflow", true);
  chkShowWrkFlw2->setVisible(false);
  v->addStretch();
  return page;
}

QWidget* TFrmSettings::BuildFileAssociation() {
  QWidget* page = Page(Master, "tabFileAsoc", "File association");
  auto* grid = new QGridLayout(page);
  FileTypes = Named(new QListWidget(page), "FileTypes");
  for (const RFileTypeItem& item : FileTypeItems()) {
    auto* row = new QListWidgetItem(item.Text, FileTypes);
    // Only items with a stored grey mark may be greyed: any other grey would be lost on restart.
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable |
                  (item.GrayKey ? Qt::ItemIsUserTristate : Qt::NoItemFlags));
    // Gray takes precedence over Checked: "*.fa" has both set and therefore starts partially
    // checked. LoadINIFile applies the same precedence.
    row->setCheckState(item.Gray ? Qt::PartiallyChecked
                                 : (item.Checked ? Qt::Checked : Qt::Unchecked));
  }
  grid->addWidget(FileTypes, 0, 0, 6, 1);
  btnAssociate = Named(new QPushButton("Associate now", page), "btnAssociate");
  btnCheckAll = Named(new QPushButton("Check all", page), "btnCheckAll");
  btnDesktopShortcut =
      Named(new QPushButton("Create Desktop shortcut", page), "btnDesktopShortcut");
  btnStartMenuShortcut =
      Named(new QPushButton("Create Start menu shortcut", page), "btnStartMenuShortcut");
  grid->addWidget(btnAssociate, 0, 1);
  grid->addWidget(btnCheckAll, 1, 1);
  grid->addWidget(btnDesktopShortcut, 3, 1);
  grid->addWidget(btnStartMenuShortcut, 4, 1);
  lblAdminNote =
      Named(new QLabel("Note: Changing file type association may require administrator privileges.",
                       page),
            "lblAdminNote");
  lblAdminNote->setWordWrap(true);
  lblAdminNote->setVisible(false);
  grid->addWidget(lblAdminNote, 6, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { CheckAll(); });
  connect(btnAssociate, &QPushButton::clicked, this, [this] { AssociateWeltoWith(); });
  // The note stays hidden until the user clicks an entry, and then shows only when the program
  // runs without administrator rights.
  connect(FileTypes, &QListWidget::itemClicked, this,
          [this] { lblAdminNote->setVisible(!foundation::HasAdminRights()); });
  // The flag selects the place: true for the desktop, false for the Start menu in the next
  // handler.
  connect(btnDesktopShortcut, &QPushButton::clicked, this,
          [] { foundation::CreateAppShortcut(foundation::AppName, true); });
  connect(btnStartMenuShortcut, &QPushButton::clicked, this,
          [] { foundation::CreateAppShortcut(foundation::AppName, false); });
  return page;
}

// The boxes on this page have no handlers. Their states travel only through ReadComp and WriteComp
// in LoadINIFile and SaveINIFile.
QWidget* TFrmSettings::BuildProjectManager() {
  QWidget* page = Page(Master, "tabPrjMgr", "Project Manager");
  auto* v = new QVBoxLayout(page);
  chkShowHidFolder = Check(page, v, "chkShowHidFolder", "Show \"hidden\" folders", true);
  chkShowSysFolder = Check(page, v, "chkShowSysFolder", "Show \"system\" folders", true);
  chkLastFolder = Check(page, v, "chkLastFolder", "Remember last used folder", true);
  chkDiffrentType =
      Check(page, v, "chkDiffrentType", "Allow assembly of different file types", true);
  chkPrjMgrLogo = Check(page, v, "chkPrjMgrLogo", "Show top logo in Project Manager", true);
  // Qt reads a single "&" in a caption as the mark of a shortcut key, so "&&" is needed to show
  // one ampersand.
  chkAutoGenPath = Check(page, v, "chkAutoGenPath", "Auto-generate contig name && path", true);
  chkAutoGenPath->setText("Auto-generate contig name && path");
  v->addStretch();
  return page;
}

// The shape starts as a child of the window and moves to the group box when a layout takes it in.
// ShapeColor still finds it, since findChild searches all levels.
TShape* TFrmSettings::ColorShape(const char* name, TColor color) {
  auto* shape = Named(new TShape(this), name);
  shape->SetBrushColor(color);
  shape->setFixedSize(36, 16);
  shape->setCursor(Qt::PointingHandCursor);
  // The filter is a child of its shape and is deleted with it, so no one else has to keep it.
  shape->installEventFilter(new TColorClick(shape));
  return shape;
}

QWidget* TFrmSettings::BuildAssemblyWindow() {
  QWidget* page = Page(Master, "tabAsmWnd", "Assembly window");
  auto* h = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  chkShowVLines = Check(page, left, "chkShowVLines", "Show vertical grid lines", false);
  chkShowHLines = Check(page, left, "chkShowHLines", "Show horizontal grid lines", true);
  auto* sizes = new QFormLayout;
  spnCellSize = Spin(page, "spnCellSize", 3, 25, 13);
  spnFrstCellSize = Spin(page, "spnFrstCellSize", 1, 400, 110);
  sizes->addRow("Cell size", spnCellSize);
  sizes->addRow("Header length", spnFrstCellSize);
  left->addLayout(sizes);
  auto* fontBox = new QGroupBox("Grid font", page);
  auto* fv = new QVBoxLayout(fontBox);
  lblFontSample = Named(new QLabel(fontBox), "lblFontSample");
  lblFontSample->setProperty("Tag", KeepTextTag); // shows the chosen font
  fv->addWidget(lblFontSample);
  auto* choose = Named(new QPushButton("Choose font", fontBox), "btnChooseFont");
  auto* special = Named(new QPushButton("Set special font", fontBox), "btnSpecialFont");
  fv->addWidget(choose);
  fv->addWidget(special);
  left->addWidget(fontBox);
  chkLinkGrid2Main = Check(page, left, "chkLinkGrid2Main",
                           "'Glue' the Assembly window to main window edges", true);
  chkLinkGrid2Main->setToolTip(chkLinkGrid2Main->text());
  left->addStretch();
  h->addLayout(left);

  auto* colors = new QGroupBox("Colors", page);
  auto* cg = new QGridLayout(colors);
  int row = 0;
  // Shapes are appended in table order, which gives GridColors[i] the key and default of row i
  // when the INI file is read or written.
  for (const RColorDef& def : GridColorDefs()) {
    GridColors.push_back(ColorShape(def.Name, def.Default));
    cg->addWidget(GridColors.back(), row, 0);
    cg->addWidget(new QLabel(def.Caption, colors), row, 1);
    ++row;
  }
  h->addWidget(colors);
  connect(choose, &QPushButton::clicked, this, [this] {
    QFontDialog dialog(FGridFont, this);
    if (dialog.exec() == QDialog::Accepted) {
      FGridFont = dialog.selectedFont();
      // pointSize() is -1 for a font sized in pixels, so such a font skips the limit. A choice of
      // 36 pt becomes 28 pt, while 11 px stays as it is.
      if (FGridFont.pointSize() > 0)
        FGridFont.setPointSize(std::clamp(FGridFont.pointSize(), 4, 28));
      ShowFont();
    }
  });
  connect(special, &QPushButton::clicked, this, [this] { SetSpecialFont(); });
  // Needs lblFontSample, so it can run only after the label has been created above.
  ShowFont();
  return page;
}

QWidget* TFrmSettings::BuildAssemblySettings() {
  QWidget* page = Page(Master, "tabAsmSettings", "Assembly settings");
  auto* v = new QVBoxLayout(page);
  auto* drop = new QHBoxLayout;
  drop->addWidget(new QLabel("Ignore multiFasta/multiGbk files that contain more than", page));
  // This limit leaves the window as MaximImport in JobDefaults.
  spnDropLarge = Spin(page, "spnDropLarge", 0, 80000, 200);
  drop->addWidget(spnDropLarge);
  drop->addWidget(new QLabel("samples", page));
  drop->addStretch();
  v->addLayout(drop);
  auto* scores = new QGroupBox("Alignment scores", page);
  auto* form = new QFormLayout(scores);
  // The starting scores come from a fresh RJobDefaults, the same source DefaultScores uses, so the
  // page and its Default button cannot drift apart. Spin clamps a default that lies outside the
  // given range.
  const sequence::REngScor defaults = assembly::RJobDefaults().EngScor;
  spnMatch = Spin(scores, "spnMatch", 0, 10, defaults.Match);
  spnNonMatch = Spin(scores, "spnNonMatch", -20, 20, defaults.NonMatch);
  spnGapOp = Spin(scores, "spnGapOp", -20, 20, defaults.GapOpen);
  form->addRow("Match", spnMatch);
  form->addRow("Non match", spnNonMatch);
  form->addRow("Gap opening", spnGapOp);
  auto* reset = Named(new QPushButton("Default", scores), "btnDefaultScores");
  auto* resetRow = new QHBoxLayout;
  resetRow->addWidget(reset);
  resetRow->addStretch();
  form->addRow(resetRow);
  connect(reset, &QPushButton::clicked, this, [this] { DefaultScores(); });
  v->addWidget(scores);
  v->addStretch();
  return page;
}

QWidget* TFrmSettings::BuildChromaViewer() {
  QWidget* page = Page(Master, "tabChroma", "Chroma viewer");
  auto* v = new QVBoxLayout(page);
  auto* height = new QHBoxLayout;
  height->addWidget(new QLabel("Default size for chromatograms", page));
  spnDefChromaHeight = Spin(page, "spnDefChromaHeight", 40, 350, 140);
  height->addWidget(spnDefChromaHeight);
  height->addStretch();
  v->addLayout(height);
  auto* colors = new QGroupBox("Colors", page);
  auto* cg = new QGridLayout(colors);
  int row = 0;
  for (const RColorDef& def : ChromaColorDefs()) {
    ChromaColors.push_back(ColorShape(def.Name, def.Default));
    // Fills downwards, five shapes to a column, with two grid columns for each shape and its
    // label. Row index 6, "Active chroma", lands in grid row 6 % 5 = 1 and in columns 2 and 3.
    cg->addWidget(ChromaColors.back(), row % 5, (row / 5) * 2);
    cg->addWidget(new QLabel(def.Caption, colors), row % 5, (row / 5) * 2 + 1);
    ++row;
  }
  v->addWidget(colors);
  auto* cursorRow = new QHBoxLayout;
  pntActualCursor = Named(new QLabel(page), "pntActualCursor");
  pntActualCursor->setFixedSize(48, 48);
  pntActualCursor->setFrameShape(QFrame::Box);
  auto* change = Named(new QPushButton("Change cursor", page), "btnChangeCursor");
  cursorRow->addWidget(pntActualCursor);
  cursorRow->addWidget(change);
  cursorRow->addStretch();
  v->addLayout(cursorRow);
  v->addStretch();
  // Only the path is set here; the picture appears once ShowCursor runs, after loading the INI
  // file or choosing another cursor.
  FCursorFile = DefaultCursorFile();
  connect(change, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, "Select a new cursor", QString::fromStdString(CursorsFolder()), "bmp (*.bmp)");
    // An empty name means the dialog was cancelled, so the current cursor stays.
    if (file.isEmpty()) return;
    FCursorFile = file.toStdString();
    ShowCursor();
  });
  return page;
}

QWidget* TFrmSettings::BuildLog() {
  QWidget* page = Page(Master, "tabLog", "Log");
  auto* v = new QVBoxLayout(page);
  chkAutoSaveGlobLog =
      Check(page, v, "chkAutoSaveGlobLog", "Automatically save the Log to disk", true);
  lblLogNote = Named(new QLabel("The log will be saved in project's folder", page), "lblLogNote");
  v->addWidget(lblLogNote);
  chkCloseLog = Check(page, v, "chkCloseLog", "Switch to Assembly tab when Log is clicked", false);
  chkLogSwOnErr = Check(page, v, "chkLogSwOnErr", "Switch to Log on errors", true);
  chkLogSwOnWarn = Check(page, v, "chkLogSwOnWarn", "Switch to Log on warnings", true);
  auto* group = new QGroupBox("When assembly is done show:", page);
  auto* gv = new QVBoxLayout(group);
  radSwitchToGrid = Named(new QRadioButton("assembly grid", group), "radSwitchToGrid");
  radSwitchToLog = Named(new QRadioButton("assembly summary (Log)", group), "radSwitchToLog");
  radSwitchToMut = Named(new QRadioButton("mutations log (if available)", group), "radSwitchToMut");
  // The three buttons share one parent, which makes them exclusive: checking one clears the
  // others.
  radSwitchToGrid->setChecked(true);
  gv->addWidget(radSwitchToGrid);
  gv->addWidget(radSwitchToLog);
  gv->addWidget(radSwitchToMut);
  v->addWidget(group);
  v->addStretch();
  // toggled fires only when the state changes, so LoadINIFile also sets the label's visibility
  // itself.
  connect(chkAutoSaveGlobLog, &QCheckBox::toggled, lblLogNote, &QLabel::setVisible);
  return page;
}

// ---- Reads ----

sequence::REngScor TFrmSettings::GetScores() const {
  sequence::REngScor scores;
  scores.Match = spnMatch->value();
  scores.NonMatch = spnNonMatch->value();
  scores.GapOpen = spnGapOp->value();
  return scores;
}

// Reads the controls directly, so an edit counts from the moment it is made, whether or not it has
// been applied or saved.
assembly::RJobDefaults TFrmSettings::JobDefaults() const {
  assembly::RJobDefaults defaults;
  defaults.EngScor = GetScores();
  defaults.MaximImport = spnDropLarge->value();
  return defaults;
}

// Each name must match a row of GridColorDefs, because ShapeColor answers an unknown name with 0
// and no error. The targets do not always share the name of the source: "clrPrimerBkg", for
// instance, feeds ColorVector.
void TFrmSettings::ApplySettingsOnJob(assembly::TAsmJobAbst& Job) const {
  assembly::ApplyJobDefaults(JobDefaults(), Job);
  Job.BaseColorA = ShapeColor("colA");
  Job.BaseColorC = ShapeColor("colC");
  Job.BaseColorG = ShapeColor("colG");
  Job.BaseColorT = ShapeColor("colT");
  Job.BaseColorN = ShapeColor("colN");
  Job.BaseColorGap = ShapeColor("colGap");
  Job.ColorVector = ShapeColor("clrPrimerBkg");
  Job.ColorBookmarkB = ShapeColor("clrBookBkg");
  Job.ColorBookmarkT = ShapeColor("clrBookText");
  Job.ColorEErrorB = ShapeColor("clrErrorBkg");
  Job.ColorSolvedBkg = ShapeColor("clrSolved");
  Job.ColorBkg = ShapeColor("clrBkg");
  Job.RainbowTextClr = ShapeColor("clrRainbText");
  // The font colour has no shape on the page. It is held in a field that LoadINIFile and
  // SetSpecialFont set.
  Job.FontColor = FGridFontColor;
}

// Requires TF.Grid to be set, as it is dereferenced without a test.
void TFrmSettings::ApplySettingsOnGrid(TFrmGrid& TF) const {
  TContigGrid& grid = *TF.Grid;
  grid.setFont(FGridFont);
  grid.SetColor(foundation::ToQColor(ShapeColor("clrBkg")));
  grid.ColorSelectedB = ShapeColor("clrSelectedBkg");
  // Both line bits are cleared first and then added back as needed. Without this, unchecking a box
  // would leave its lines on; the grid's other options pass through unchanged.
  foundation::TGridOptions options =
      grid.Options() & ~(foundation::goVertLine | foundation::goHorzLine);
  if (chkShowVLines->isChecked()) options |= foundation::goVertLine;
  if (chkShowHLines->isChecked()) options |= foundation::goHorzLine;
  grid.SetOptions(options);
  grid.SetDefaultRowHeight(spnCellSize->value());
  // Columns are one less than rows: a cell size of 13 gives rows of 13 and columns of 12.
  grid.SetDefaultColWidth(spnCellSize->value() - 1);
  grid.SetFirstCellSize(spnFrstCellSize->value());
  grid.RefreshGrid();
}

// Traces and backgrounds come from the chromatogram's own table, but the selection colour is the
// grid's "clrSelectedBkg", so changing that one affects both views.
void TFrmSettings::ApplySettingsOnChroma(TChromaDisplay& Chroma) const {
  Chroma.SetTraceColorA(ShapeColor("clrA"));
  Chroma.SetTraceColorC(ShapeColor("clrC"));
  Chroma.SetTraceColorG(ShapeColor("clrG"));
  Chroma.SetTraceColorT(ShapeColor("clrT"));
  Chroma.SetTraceColorN(ShapeColor("clrN"));
  Chroma.SetSelectionColor(ShapeColor("clrSelectedBkg"));
  Chroma.SetColorPasiveBkg(ShapeColor("clrPasiveBkg"));
  Chroma.SetColorActiveBkg(ShapeColor("clrActiveBkg"));
}

int TFrmSettings::DefChromaHeight() const { return spnDefChromaHeight->value(); }
int TFrmSettings::CellSize() const { return spnCellSize->value(); }
int TFrmSettings::FirstCellSize() const { return spnFrstCellSize->value(); }
bool TFrmSettings::ShowVLines() const { return chkShowVLines->isChecked(); }
bool TFrmSettings::ShowHLines() const { return chkShowHLines->isChecked(); }

// Returns 0 when no shape has the name. That is also a valid colour, the default of "colG", so a
// caller cannot tell a mistyped name from a shape set to 0x000000.
TColor TFrmSettings::ShapeColor(const char* name) const {
  const auto* shape = findChild<const TShape*>(name);
  return shape ? shape->BrushColor() : 0;
}
// Both of these search the whole window, so either one finds a shape from either table.
TColor TFrmSettings::GridColor(const char* name) const { return ShapeColor(name); }
TColor TFrmSettings::ChromaColor(const char* name) const { return ShapeColor(name); }

// The folder is appended without a separator, so SysDir() has to end with one.
std::string TFrmSettings::CursorsFolder() { return foundation::TAppData::SysDir() + "Cursors/"; }
std::string TFrmSettings::DefaultCursorFile() { return CursorsFolder() + "Grid cursor.bmp"; }

// ---- Commands ----

void TFrmSettings::btnApplyClick() { emit SettingsApplied(); }

// Ignoring the event keeps the window alive and its controls readable by the ApplySettingsOn
// methods. As closing never ends the window this way, the settings are written on destruction
// instead.
void TFrmSettings::closeEvent(QCloseEvent* event) {
  event->ignore();
  showMinimized();
}

// Changes the spin boxes only. SettingsApplied is not emitted, so listeners hear of the new scores
// through Apply or OK.
void TFrmSettings::DefaultScores() {
  const sequence::REngScor defaults = assembly::RJobDefaults().EngScor;
  spnMatch->setValue(defaults.Match);
  spnNonMatch->setValue(defaults.NonMatch);
  spnGapOp->setValue(defaults.GapOpen);
}

// Replaces the font colour as well as the font. The size is in pixels, so the sample label reads
// "FixedFont, 11 px".
void TFrmSettings::SetSpecialFont() {
  FGridFont = QFont("FixedFont");
  FGridFont.setPixelSize(11);
  FGridFont.setBold(true);
  FGridFontColor = foundation::clWindowText;
  ShowFont();
}

// Call this after every change of FGridFont, since the label does not follow the field by itself.
void TFrmSettings::ShowFont() {
  lblFontSample->setFont(FGridFont);
  // A font read back from the INI file carries a point size, a fresh one a pixel size.
  const QString size = FGridFont.pixelSize() > 0 ? QString("%1 px").arg(FGridFont.pixelSize())
                                                 : QString("%1 pt").arg(FGridFont.pointSize());
  // Passing both arguments in one call replaces them in a single pass, so a "%" followed by a
  // digit in a family name is not taken for a placeholder.
  lblFontSample->setText(QString("%1, %2").arg(FGridFont.family(), size));
}

// For a missing file the pixmap stays null, which clears the label instead of leaving the previous
// cursor on show.
void TFrmSettings::ShowCursor() {
  QPixmap picture;
  if (std::filesystem::exists(FCursorFile)) picture.load(QString::fromStdString(FCursorFile));
  pntActualCursor->setPixmap(picture);
}

// Sets each row, so grey marks are lost too. Row 0, "*.scf", and rows 11 to 13, the GenBank kinds,
// end up unchecked. Only the list changes; AssociateWeltoWith carries it out.
void TFrmSettings::DefaultFileAssoc() {
  const int count = FileTypes->count();
  for (int i = 0; i < count; ++i) {
    const bool on = i >= 1 && i <= 10; // "*.seq" to "*.WeltoProj"
    FileTypes->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

// Adds "*.scf" to whatever is checked. To combine it with DefaultFileAssoc, call it second,
// because that method unchecks row 0.
void TFrmSettings::ScfFileAssoc() { FileTypes->item(0)->setCheckState(Qt::Checked); }

// Grey rows become checked as well, so AssociateWeltoWith no longer skips them. The focus then
// moves to the button for that next step.
void TFrmSettings::CheckAll() {
  for (int i = 0; i < FileTypes->count(); ++i)
    FileTypes->item(i)->setCheckState(Qt::Checked);
  btnAssociate->setFocus();
}

namespace {

// The description and shell notice of an extension's kind; false for kinds we do not open.
bool AssociationKind(const std::string& ext, std::string& description, bool& notify) {
  const std::string app = foundation::AppName;
  // Cleared before the tests, so that only the project branch leaves it true, whatever the caller
  // passed in.
  notify = false;
  // The tests form a chain and the first match decides, so their order matters for an extension
  // that more than one of them accepts.
  if (sequence::IsAbiFile(ext))
    description = "ABI chromatogram-" + app;
  else if (sequence::IsScfFile(ext))
    description = "SCF chromatogram";
  else if (sequence::IsFastaFile(ext))
    description = "FASTA sequence-" + app;
  else if (sequence::IsGenBankFile(ext))
    description = "GenBank file-" + app;
  else if (sequence::IsSeqFile(ext))
    description = "SEQ sequence-" + app;
  else if (sequence::IsProjectFile(ext)) {
    description = app + " project";
    notify = true;
  } else
    return false;
  return true;
}

} // namespace

// Carries the list over to the system: a checked row is registered, an unchecked row has its
// association removed, and a grey row is left alone. Returns the extensions that could not be
// registered; each has also been reported to the user, and the loop goes on after a failure.
std::vector<std::string> TFrmSettings::AssociateWeltoWith() {
  const bool admin = foundation::HasAdminRights();
  std::vector<std::string> failed;
  for (int i = 0; i < FileTypes->count(); ++i) {
    const QListWidgetItem* item = FileTypes->item(i);
    // Grey means "do not touch", so neither registration nor removal may happen for this row.
    if (item->checkState() == Qt::PartiallyChecked) continue;
    const std::string ext = item->text().mid(1).toStdString(); // without the "*"
    std::string description;
    bool notify = false;
    if (!AssociationKind(ext, description, notify)) continue; // ".gen": no test knows it
    if (item->checkState() == Qt::Checked) {
      if (!foundation::AssociateWith(ext, description, admin, notify, false)) {
        failed.push_back(ext);
        foundation::ShowWarning("Cannot associate application with " + ext);
      }
    } else {
      foundation::RemoveAssociation(ext, admin);
    }
  }
  // The callback is optional, hence the test. It runs once after the loop, also when some
  // extensions failed.
  if (chkSounds->isChecked() && OnDoneSound) OnDoneSound();
  return failed;
}

// ---- Storage ----

void TFrmSettings::LoadINIFile() {
  foundation::TQuarnIniFileEx ini(kSection);
  // The general restore comes first, so the explicit reads below have the last word on any control
  // that both set.
  ini.LoadForm(this, true);
  Master->setCurrentIndex(ini.Read("LastSetingsTab", 0));
  // Reading goes into copies, so the current font and colour survive when ReadFont finds nothing
  // usable.
  TColor fontColor = FGridFontColor;
  QFont font = FGridFont;
  if (foundation::ReadFont(ini, "GridFont", font, fontColor)) {
    FGridFont = font;
    FGridFontColor = fontColor;
  }
  ShowFont();
  ini.ReadComp(chkShowVLines);
  ini.ReadComp(chkShowHLines);
  ini.ReadComp(spnCellSize);
  ini.ReadComp(spnFrstCellSize);
  // Selected again so that the colour keys are looked up in this section, whichever one the calls
  // above left active.
  ini.SetSection(kSection);
  for (size_t i = 0; i < GridColors.size(); ++i)
    GridColors[i]->SetBrushColor(ini.ReadColor(GridColorDefs()[i].Key, GridColorDefs()[i].Default));
  for (size_t i = 0; i < ChromaColors.size(); ++i)
    ChromaColors[i]->SetBrushColor(
        ini.ReadColor(ChromaColorDefs()[i].Key, ChromaColorDefs()[i].Default));

  ini.SetSection("Chroma");
  // The spin box clamps a stored height to its range of 40 to 350, so 500 would come back as 350.
  spnDefChromaHeight->setValue(ini.Read("spnDefChromaHeight", 140));
  FCursorFile = ini.Read("Cursor file", DefaultCursorFile());
  // A stored cursor that no longer exists is replaced only if the default file is there. With
  // neither present, the stored path is kept and ShowCursor shows an empty box.
  if (!std::filesystem::exists(FCursorFile) && std::filesystem::exists(DefaultCursorFile()))
    FCursorFile = DefaultCursorFile();
  ShowCursor();

  ini.ReadComp(spnMatch);
  ini.ReadComp(spnNonMatch);
  ini.ReadComp(spnGapOp);

  ini.SetSection("General");
  // These keys differ from most of the object names, so each box is read by hand with its own
  // fallback.
  chkTTipsPopup->setChecked(ini.Read("ToolTips", true));
  chkSounds->setChecked(ini.Read("Sounds", true));
  chkTipsStsbar->setChecked(ini.Read("TipsInStsBar", false));
  chkShowRAM->setChecked(ini.Read("chkShowRAM", true));
  chkAlpha->setChecked(ini.Read("Transparency", false));
  chkAutoAlign->setChecked(ini.Read("AutoAlignWnds", true));
  chkHideScrlBar->setChecked(ini.Read("HideScrolBars", true));

  ini.ReadComp(spnDropLarge);

  ini.SetSection("FileAsoc");
  const auto& items = FileTypeItems();
  for (size_t i = 0; i < items.size(); ++i) {
    const bool checked = ini.Read(items[i].Key, items[i].Checked);
    // The null test comes first, so an item without a grey key is never looked up and cannot turn
    // grey. When both stored values are true, grey wins.
    const bool gray = items[i].GrayKey && ini.Read(items[i].GrayKey, items[i].Gray);
    FileTypes->item(static_cast<int>(i))
        ->setCheckState(gray ? Qt::PartiallyChecked : (checked ? Qt::Checked : Qt::Unchecked));
  }

  for (QWidget* control : std::initializer_list<QWidget*>{
           chkLastFolder, chkDiffrentType, chkShowHidFolder, chkShowSysFolder, chkPrjMgrLogo,
           chkAutoGenPath, chkCloseLog, chkLogSwOnErr, chkLogSwOnWarn, chkAutoSaveGlobLog,
           radSwitchToGrid, radSwitchToLog, radSwitchToMut})
    ini.ReadComp(control);
  // Needed because the label's connection stays silent when the loaded state equals the one
  // already shown.
  lblLogNote->setVisible(chkAutoSaveGlobLog->isChecked());
}

void TFrmSettings::SaveINIFile() {
  // Runs before SaveForm, so a window at or above the top edge is recorded at y = 1 rather than at
  // a place where its title bar may be out of reach.
  if (y() <= 0) move(x(), 1);
  foundation::TQuarnIniFileEx ini(kSection);
  ini.SaveForm(this, true);
  ini.SetSection(kSection);
  ini.Write("LastSetingsTab", Master->currentIndex());
  foundation::WriteFont(ini, "GridFont", FGridFont, FGridFontColor);
  // Selected again after WriteFont, so that the colours land in the section where LoadINIFile
  // looks for them.
  ini.SetSection(kSection);
  for (size_t i = 0; i < GridColors.size(); ++i)
    ini.WriteColor(GridColorDefs()[i].Key, GridColors[i]->BrushColor());
  for (size_t i = 0; i < ChromaColors.size(); ++i)
    ini.WriteColor(ChromaColorDefs()[i].Key, ChromaColors[i]->BrushColor());

  ini.SetSection("Chroma");
  ini.Write("spnDefChromaHeight", spnDefChromaHeight->value());
  ini.Write("Cursor file", FCursorFile);

  ini.SetSection("General");
  ini.Write("ToolTips", chkTTipsPopup->isChecked());
  ini.Write("Sounds", chkSounds->isChecked());
  ini.Write("TipsInStsBar", chkTipsStsbar->isChecked());
  ini.Write("chkShowRAM", chkShowRAM->isChecked());
  ini.Write("Transparency", chkAlpha->isChecked());
  ini.Write("AutoAlignWnds", chkAutoAlign->isChecked());
  ini.Write("HideScrolBars", chkHideScrlBar->isChecked());

  ini.SetSection("FileAsoc");
  const auto& items = FileTypeItems();
  // Two flags hold three states: checked is true and false, grey is false and true, unchecked is
  // false and false. The grey flag is written even when false, because an old true value would
  // otherwise win on the next load.
  for (size_t i = 0; i < items.size(); ++i) {
    const Qt::CheckState state = FileTypes->item(static_cast<int>(i))->checkState();
    ini.Write(items[i].Key, state == Qt::Checked);
    if (items[i].GrayKey) ini.Write(items[i].GrayKey, state == Qt::PartiallyChecked);
  }

  // These are the same controls that LoadINIFile passes to ReadComp. A new control handled this
  // way has to be added in both methods, or its value is not carried to the next run by these
  // calls.
  for (QWidget* control : std::initializer_list<QWidget*>{
           chkShowVLines,    chkShowHLines,    spnCellSize,        spnFrstCellSize, spnMatch,
           spnNonMatch,      spnGapOp,         spnDropLarge,       chkLastFolder,   chkDiffrentType,
           chkShowHidFolder, chkShowSysFolder, chkPrjMgrLogo,      chkAutoGenPath,  chkCloseLog,
           chkLogSwOnErr,    chkLogSwOnWarn,   chkAutoSaveGlobLog, radSwitchToGrid, radSwitchToLog,
           radSwitchToMut})
    ini.WriteComp(control);
}

} // namespace dnawelto
