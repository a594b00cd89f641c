// The window's settings file: the controls named like the keys take their values, the rest
// (window bounds, panel widths and fold states, column widths) is placed by hand. Keys whose
// controls this window does not hold keep the values they were loaded with.
#include "apps/quillon/tools/WorkbenchTools.h"
#include "apps/quillon/widgets/BigLister.h"
#include "apps/quillon/workbench/ExplorerPanel.h"
#include "apps/quillon/workbench/FrmBrevik.h"
#include "apps/quillon/workbench/GraphPanels.h"
#include "apps/quillon/workbench/OptionPanels.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ccIO.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/cvStringGridUi.h"
#include "platform/IniFile.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>

namespace quillon {
namespace {

// Adds the slash just when it is missing: "/home/u/Docs" becomes "/home/u/Docs/", while an empty
// path stays empty. Loading and saving both pass this text as the default of LastFolder.
std::string DocumentsFolder() {
  std::string folder = foundation::GetMyDocumentsFolder().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Keys that a control of the same name holds (the others are placed by hand).
bool IsControlKey(const RIniKey& Key) {
  // These sections are handled wholly by hand, so none of their keys is looked up as a control.
  for (const char* section : {"Form", "File", "GraphFld", "GraphHght", "OverRep", "LeftPanel"})
    if (Key.Section == section) return false;
  // The rfind test is true for keys that do not start with "Col". In section Lister it leaves out
  // the seven column widths but lets spnRowHeight through to its spin box.
  return Key.Key != "pgCntrl" && Key.Key != "pgCntrl2" && Key.Key.rfind("Col", 0) != 0;
}

// The read list's column-width keys, by column.
const std::pair<const char*, int> kListerColumns[] = {
    {"ColName", TNGLister::colName},         {"ColLength", TNGLister::colLength},
    {"ColAvQual", TNGLister::colAvQuality},  {"ColChroma", TNGLister::colQualityGraph},
    {"ColBases", TNGLister::colBases},       {"ColAvQual2", TNGLister::colTrimAvQuality},
    {"ColLength2", TNGLister::colTrimLength}};

// Comparing with "1" is enough for loaded values, since loading turns any non-zero boolean into
// "1".
bool AsBool(const std::string& Value) { return Value == "1"; }
// Text that is not a number, or does not fit an int, gives 0. The second case can come from a
// file, because loading accepts 64-bit integers: "3000000000" passes there and becomes 0 here.
int AsInt(const std::string& Value) {
  try {
    return std::stoi(Value);
  } catch (const std::exception&) {
    return 0;
  }
}

} // namespace

// FIni is filled before the controls are set and stays in memory afterwards, as the base from
// which CollectIniValues starts.
void TfrmBrevik::LoadSettings() {
  FIni = LoadWorkbenchIni(legacy::GetAppIniFileName(true), DocumentsFolder());
  ApplyIniValues(FIni, FFirstRun);
  Tools->LoadLists();
}

// A failed write is reported in the log and nothing more: FIni still takes the collected values
// and the tool lists are still saved.
void TfrmBrevik::SaveSettings() {
  std::string error;
  TIniValues values = CollectIniValues();
  if (!SaveWorkbenchIni(legacy::GetAppIniFileName(true), values, DocumentsFolder(), error))
    Explorer->MainLog->AddError("Cannot save the settings: " + error);
  FIni = std::move(values);
  Tools->SaveLists();
}

// The order matters. The controls take their values first, since the row height, the click
// handlers and the fast-refresh action further down read them back from the controls.
void TfrmBrevik::ApplyIniValues(const TIniValues& V, bool FirstRun) {
  // A missing key yields empty text, which AsInt reads as 0 and AsBool as false.
  auto get = [&V](const char* Section, const std::string& Key) {
    const auto found = V.find(IniId(Section, Key));
    return found == V.end() ? std::string() : found->second;
  };
  // Form: the normal bounds first, then the state.
  setGeometry(AsInt(get("Form", "Left")), AsInt(get("Form", "Top")),
              std::max(AsInt(get("Form", "Width")), minimumWidth()),
              std::max(AsInt(get("Form", "Height")), minimumHeight()));
  // Or-ing the flag in keeps the other window state bits. When the user later leaves the maximised
  // state, the window returns to the bounds set just above.
  if (AsBool(get("Form", "wsMaximized"))) setWindowState(windowState() | Qt::WindowMaximized);

  // Controls named like their keys.
  for (const RIniKey& key : WorkbenchIniKeys(DocumentsFolder())) {
    if (!IsControlKey(key)) continue;
    // The decimal spins below parse this text with std::stod, which throws on bad input. They rely
    // on V coming from LoadWorkbenchIni, which supplies every table key and puts floats into
    // readable form.
    const std::string value = get(key.Section.c_str(), key.Key);
    // A key without a control gives null here; the casts below then give null too, and the key is
    // skipped.
    QObject* control = findChild<QObject*>(QString::fromStdString(key.Key));
    // QAbstractButton covers check boxes and radio buttons alike. A checked radio button in an
    // exclusive group ignores setChecked(false), so it is the sibling stored as "1" that clears
    // it. A combo index is clamped to the items present: 7 in a list of three selects index 2, and
    // an empty list gives 0.
    if (auto* box = qobject_cast<QAbstractButton*>(control))
      box->setChecked(AsBool(value));
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
      spin->setValue(AsInt(value));
    else if (auto* combo = qobject_cast<QComboBox*>(control))
      combo->setCurrentIndex(std::clamp(AsInt(value), 0, std::max(0, combo->count() - 1)));
    else if (auto* dec = qobject_cast<legacy::TQuarnDecSpin*>(control))
      dec->SetValue(std::stod(value));
  }

  LastFile = get("File", "LastFile");
  // The outer page only when the file existed; a first run shows the Info tab.
  pgCntrl->setCurrentWidget(tabInfo);
  if (!FirstRun) {
    const int page = AsInt(get("Settings", "pgCntrl"));
    // An index outside the present tabs is ignored, which leaves the Info tab selected.
    if (page >= 0 && page < pgCntrl->count()) pgCntrl->setCurrentIndex(page);
  }
  const int tool = AsInt(get("Settings", "pgCntrl2"));
  // Here a bad index falls back to the first tool page.
  pgCntrl2->setCurrentIndex(tool >= 0 && tool < pgCntrl2->count() ? tool : 0);

  // The width is kept in a field because CollectIniValues writes it back when the splitter has no
  // usable size.
  FExplorerWidth = std::max(AsInt(get("LeftPanel", "pnlExplorer")), 50);
  // The second pane gets what remains: a window 1300 wide with an explorer of 300 gives 300 and
  // 999. The floor of 100 keeps that size positive in a narrow window.
  spliterLeft->setSizes({FExplorerWidth, std::max(width() - FExplorerWidth - 1, 100)});
  Explorer->SetFilterIndex(AsInt(get("LeftPanel", "FilterBox")));
  // The filter is read back after the index is set, so the change handler works with the restored
  // choice.
  FilterBoxChange(Explorer->Filter());
  // The object names of these panels serve as their keys, here and when saving. A panel renamed
  // without its table entry would find no value and open expanded.
  for (foundation::TFoldPanel* fold :
       {Explorer->fldExplorer, Explorer->fldEncode, Explorer->fldLog})
    fold->SetFoldStatus(AsBool(get("LeftPanel", fold->objectName().toStdString()))
                            ? foundation::fsCollapsed
                            : foundation::fsExpanded);
  // The table holds Column0 to Column4, which fixes the count at five.
  for (int c = 0; c < 5; ++c)
    Graphs->grdOver->SetColWidths(c, AsInt(get("OverRep", "Column" + std::to_string(c))));
  // A column is never narrower than its header, whatever width was stored.
  for (const auto& [key, column] : kListerColumns)
    if (column < Lister->ColCount())
      Lister->SetColWidths(column, std::max(AsInt(get("Lister", key)),
                                            Lister->fontMetrics().horizontalAdvance(
                                                QString::fromStdString(Lister->Cells(column, 0))) +
                                                10));
  // Reads the spin box rather than V, so it must follow the loop that restored spnRowHeight.
  Lister->SetDefaultRowHeight(spnRowHeight->value());
  // The settings table has entries for fldGraph0 to fldGraph9. A fold beyond them would get height
  // 0 here and would not be written on saving, so kFolds and the table must grow together.
  for (int i = 0; i < TGraphPanels::kFolds; ++i) {
    const std::string name = "fldGraph" + std::to_string(i);
    Graphs->SetFoldHeight(i, AsInt(get("GraphHght", name)));
    Graphs->fldGraph[i]->SetFoldStatus(AsBool(get("GraphFld", name)) ? foundation::fsCollapsed
                                                                     : foundation::fsExpanded);
  }
  // setChecked does not emit clicked, so the click handlers are called by hand once all boxes and
  // the filter have their restored state.
  Options->chkTrimPolyClick();
  Options->chkCutNreadsClick();
  Options->chkDetectAdaptClick(Explorer->Filter());
  Options->chkTrimEndsClick(Explorer->Filter());
  // This action has no key of its own; it mirrors chkSkipSamples.
  actFastRefresh->setChecked(Options->chkSkipSamples->isChecked());
}

TIniValues TfrmBrevik::CollectIniValues() {
  // Starting from a copy of FIni means that a key not set below still has a value to be saved.
  TIniValues v = FIni;
  auto set = [&v](const char* Section, const std::string& Key, const std::string& Value) {
    v[IniId(Section, Key)] = Value;
  };
  auto flag = [](bool Value) { return std::string(Value ? "1" : "0"); };
  const bool maximised = isMaximized();
  // While maximised, geometry() would return the maximised bounds, and these would come back as
  // the normal size at the next start.
  const QRect normal = maximised ? normalGeometry() : geometry();
  set("Form", "wsMaximized", flag(maximised));
  set("Form", "Top", std::to_string(normal.top()));
  set("Form", "Left", std::to_string(normal.left()));
  set("Form", "Width", std::to_string(normal.width()));
  set("Form", "Height", std::to_string(normal.height()));
  set("File", "LastFile", LastFile);
  set("File", "LastFolder", Explorer->Folder());
  set("Settings", "pgCntrl", std::to_string(pgCntrl->currentIndex()));
  set("Settings", "pgCntrl2", std::to_string(pgCntrl2->currentIndex()));
  // A window never laid out has no sizes yet: the width it was given then stands.
  if (!Explorer->isHidden() && spliterLeft->sizes().value(0) > 0)
    FExplorerWidth = spliterLeft->sizes().value(0);
  set("LeftPanel", "pnlExplorer", std::to_string(FExplorerWidth));
  set("LeftPanel", "FilterBox", std::to_string(Explorer->FilterBox->currentIndex()));
  for (foundation::TFoldPanel* fold :
       {Explorer->fldExplorer, Explorer->fldEncode, Explorer->fldLog})
    set("LeftPanel", fold->objectName().toStdString(), flag(fold->isCollapsed()));
  for (int c = 0; c < 5; ++c)
    set("OverRep", "Column" + std::to_string(c), std::to_string(Graphs->grdOver->ColWidths(c)));
  // When the list has fewer columns than the table, the widths of the absent ones stay as loaded.
  for (const auto& [key, column] : kListerColumns)
    if (column < Lister->ColCount()) set("Lister", key, std::to_string(Lister->ColWidths(column)));
  for (int i = 0; i < TGraphPanels::kFolds; ++i) {
    const std::string name = "fldGraph" + std::to_string(i);
    set("GraphFld", name, flag(Graphs->fldGraph[i]->isCollapsed()));
    set("GraphHght", name, std::to_string(Graphs->FoldHeight(i)));
  }
  // This chain of casts mirrors the one in ApplyIniValues. A control of another class is neither
  // restored nor collected, so a new kind of control has to be added in both places.
  for (const RIniKey& key : WorkbenchIniKeys(DocumentsFolder())) {
    if (!IsControlKey(key)) continue;
    QObject* control = findChild<QObject*>(QString::fromStdString(key.Key));
    if (auto* box = qobject_cast<QAbstractButton*>(control))
      set(key.Section.c_str(), key.Key, flag(box->isChecked()));
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
      set(key.Section.c_str(), key.Key, std::to_string(spin->value()));
    else if (auto* combo = qobject_cast<QComboBox*>(control))
      set(key.Section.c_str(), key.Key, std::to_string(combo->currentIndex()));
    else if (auto* dec = qobject_cast<legacy::TQuarnDecSpin*>(control))
      set(key.Section.c_str(), key.Key, platform::IniFile::FloatToText(dec->Value()));
  }
  return v;
}

} // namespace quillon
