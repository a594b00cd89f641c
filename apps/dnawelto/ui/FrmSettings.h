#pragma once
// The program-wide settings of the assembler ("Settings"): behaviour, file associations, the
// Project Manager's folder options, the look of the grid and the chromatograms, the alignment
// scores and the log. Created at start, loaded from the INI file and saved when destroyed; the
// other windows read their settings through this object (and only here).
#include "assembly/AsmJobDefaults.h"
#include "foundation/cGraphUtil.h"
#include "sequence/AlignmentLocal.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace foundation {
class TShape;
}

namespace dnawelto {

class TChromaDisplay;
class TFrmGrid;

// One entry of the file-type list: its text, INI keys and defaults.
struct RFileTypeItem {
  const char* Text;
  const char* Key;
  const char* GrayKey; // nullptr: no grey mark stored
  bool Checked;
  bool Gray;
};
const std::vector<RFileTypeItem>& FileTypeItems();

class TFrmSettings : public QWidget {
  Q_OBJECT
public:
  explicit TFrmSettings(QWidget* parent = nullptr);
  ~TFrmSettings() override; // saves

  void LoadINIFile();
  void SaveINIFile();

  // ---- Reads of the other windows ----
  sequence::REngScor GetScores() const;
  // Everything a new job takes from the settings (scores and the import limit from this
  // window, the rest as a fresh install has them).
  assembly::RJobDefaults JobDefaults() const;
  // A new job's settings: JobDefaults(), the base and marker colours and the grid font's colour.
  // Windows opened earlier keep theirs.
  void ApplySettingsOnJob(assembly::TAsmJobAbst& Job) const;
  // Font, colours, lines, cell sizes and header length of an assembly window's grid.
  void ApplySettingsOnGrid(TFrmGrid& TF) const;
  // Trace, selection and background colours of a new chromatogram view.
  void ApplySettingsOnChroma(TChromaDisplay& Chroma) const;
  int DefChromaHeight() const;
  int CellSize() const;
  int FirstCellSize() const;
  bool ShowVLines() const;
  bool ShowHLines() const;
  const QFont& GridFont() const { return FGridFont; }
  foundation::TColor GridFontColor() const { return FGridFontColor; }
  foundation::TColor GridColor(const char* name) const;   // by control name: "colA", "clrBkg", ...
  foundation::TColor ChromaColor(const char* name) const; // "clrA" ... "clrActiveBkg"
  std::string CursorFile() const { return FCursorFile; }
  static std::string CursorsFolder();
  static std::string DefaultCursorFile();

  // ---- Commands ----
  // "Apply" (and "OK" before closing): tells the open windows to take the settings again.
  void btnApplyClick();
  void DefaultScores();
  void SetSpecialFont();
  void DefaultFileAssoc();
  void ScfFileAssoc();
  // Associates or removes every item that is not grey; returns the extensions that failed.
  std::vector<std::string> AssociateWeltoWith();
  void CheckAll();
  // The "Done" event sound of the main window; played at the end of associating.
  std::function<void()> OnDoneSound;

  // ---- Controls (named as stored) ----
  QTabWidget* Master;
  QPushButton *btnOk, *btnApply;
  QCheckBox *chkTTipsPopup, *chkSounds, *chkTipsStsbar, *chkShowRAM, *chkAlpha, *chkAutoAlign,
      *chkHideScrlBar, *chkShowWrkFlw2;
  QListWidget* FileTypes;
  QPushButton *btnAssociate, *btnCheckAll, *btnDesktopShortcut, *btnStartMenuShortcut;
  QLabel* lblAdminNote;
  QCheckBox *chkShowHidFolder, *chkShowSysFolder, *chkLastFolder, *chkDiffrentType, *chkPrjMgrLogo,
      *chkAutoGenPath;
  QCheckBox *chkShowVLines, *chkShowHLines, *chkLinkGrid2Main;
  QSpinBox *spnCellSize, *spnFrstCellSize;
  QLabel* lblFontSample;
  QSpinBox *spnDropLarge, *spnMatch, *spnNonMatch, *spnGapOp;
  QSpinBox* spnDefChromaHeight;
  QLabel* pntActualCursor;
  QCheckBox *chkAutoSaveGlobLog, *chkCloseLog, *chkLogSwOnErr, *chkLogSwOnWarn;
  QLabel* lblLogNote;
  QRadioButton *radSwitchToGrid, *radSwitchToLog, *radSwitchToMut;
  std::vector<foundation::TShape*> GridColors;   // with their INI keys in GridColorKeys()
  std::vector<foundation::TShape*> ChromaColors; // with their INI keys in ChromaColorKeys()

  static const std::vector<const char*>& GridColorKeys();
  static const std::vector<const char*>& ChromaColorKeys();

signals:
  // The open assembly windows re-apply the grid settings and the Sample Explorer its folder
  // options when this fires.
  void SettingsApplied();

protected:
  // The window lives until the program ends: closing only minimises it.
  void closeEvent(QCloseEvent* event) override;

private:
  QWidget* BuildGeneral();
  QWidget* BuildFileAssociation();
  QWidget* BuildProjectManager();
  QWidget* BuildAssemblyWindow();
  QWidget* BuildAssemblySettings();
  QWidget* BuildChromaViewer();
  QWidget* BuildLog();
  void ShowCursor();
  void ShowFont();
  foundation::TShape* ColorShape(const char* name, foundation::TColor color);
  foundation::TColor ShapeColor(const char* name) const;

  QFont FGridFont;
  foundation::TColor FGridFontColor;
  std::string FCursorFile;
};

} // namespace dnawelto
