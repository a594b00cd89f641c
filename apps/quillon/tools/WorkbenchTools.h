#pragma once
// The workbench's four tool tabs, one widget that the main window embeds: "Demultiplex file",
// "Split/Convert" (converter and cutter), "Overrepresented/Contaminants" and "Clustering &&
// dereplication ". Each tool works on whole files with an engine of its own on a worker thread,
// shows its progress and can be stopped; the main window is reached only through RToolsHost.
#include "apps/quillon/tools/ToolRunner.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace foundation {
class TEnhCellTable;
class TQuarnMemo;
} // namespace foundation
namespace legacy {
class TQuarnDecSpin;
}
namespace platform {
class IniFile;
}

namespace quillon {

// What the tools need of the main window. Every member may be left empty.
struct RToolsHost {
  // The file selected in the explorer (">>" and the dereplicator).
  std::function<std::string()> SelectedFile;
  // Status panel 3 (time) and 4 (messages).
  std::function<void(int Panel, const std::string& Text)> ShowStatus;
  // The window's settings into a new engine: buffers, compact FASTQ, encoding, log
  // (ApplyCubeSettings); the filters as well for the removal tool (ApplyFilterSettings).
  std::function<void(TCubeEx& Engine)> ApplyCubeSettings;
  std::function<void(TCubeProces& Engine)> ApplyFilterSettings;
  // The window's busy state (false: busy) while a tool runs.
  std::function<void(bool Enable)> EnableGui;
  // Progress of a running tool ("Processing 40% (Processed reads: 1200)"), for the loading panel.
  std::function<void(const std::string& Text, int Percent)> ShowProgress;
  // The end-of-operation sound of a long run.
  std::function<void(uint32_t TimeMs)> BeepIfLong;
  // The explorer's file list is read again after a run.
  std::function<void()> RefreshFileList;
  // The overrepresented grid (header row and data rows), and showing it when it is empty.
  std::function<const foundation::TEnhCellTable*()> OverrepGrid;
  std::function<void()> ShowOverrepTable;
  // The window's log, used when ApplyCubeSettings binds none.
  legacy::TLogView* Log = nullptr;
  // The per-user data folder: "BarcodeSeq.txt", "Contaminants.txt", the overrepresented tables.
  std::filesystem::path DataFolder;
  // The folder of the program (where Dereplicator lies); empty: this program's folder.
  std::filesystem::path ProgramFolder;
};

// A file dialog the tools ask; filters as "Description|masks|..." pairs, FilterIndex 1-based.
struct RToolDialog {
  bool Save = true;
  std::string Title, Filter, FileName, InitialDir;
  int FilterIndex = 1;
};

class TWorkbenchTools : public QWidget {
  Q_OBJECT
public:
  enum TTool { toolDemux, toolConvert, toolCut, toolOverrep, toolDereplicate };

  explicit TWorkbenchTools(QWidget* parent = nullptr);
  ~TWorkbenchTools() override;

  RToolsHost Host;
  // Asks for a file; true when confirmed (Dialog.FileName and FilterIndex then hold the choice).
  // Qt's dialogs unless replaced (tests).
  std::function<bool(RToolDialog& Dialog)> AskFile;

  // The tool actions (F3 to F7): bring the tool's tab to the front.
  void ShowTool(TTool Tool);
  // The main window's abort: a running tool stops as soon as its engine allows.
  void UserAbort();
  bool Running() const { return FRunner->Running(); }
  // Lets events run until the running tool is over (closing, tests).
  void WaitForRun() { FRunner->WaitForEnd(); }

  // The tools' settings: sections Adaptor (barcode RC), Multiplex, FormatConv, Cutter,
  // OverrepSeq.
  void LoadSettings(const platform::IniFile& Ini);
  void SaveSettings(platform::IniFile& Ini) const;
  // The barcode and contaminant lists in Host.DataFolder; a missing file gives an empty list.
  void LoadLists();
  void SaveLists() const;

  // ---- Controls ----
  QTabWidget* pgTools;
  QWidget *tabDemux, *tabSplitConvert, *tabOverrepres, *tabDereplicator;
  // Demultiplex
  QLineEdit *edtDemuxInp, *edtDemuxOut;
  QPushButton *btnImportFile1, *btnSave1, *btnDemux;
  QGroupBox *grpDemuxOptions, *grpBarcodeOptions, *grpBarcodes;
  QRadioButton *radSplitCustom, *radSplitIllum, *radMplexFast, *radMplexSlow;
  QCheckBox *chkClipBarCode, *chkBarcodeRC;
  QComboBox* cmbBarcodePos;
  QSpinBox *spnSlack, *spnMplexMism, *spnMplexDels;
  QLabel *lblMplexMism, *lblMplexDels;
  foundation::TQuarnMemo* mmoBarcodes;
  QPushButton *btnBarcodePaste, *btnBarcodesLoad, *Button1;
  // Converter
  QGroupBox *grpConvertor, *grpConvertTo;
  QLineEdit *edtConvInp, *edtConvOut;
  QPushButton *btnImportFile2, *btnConvOutp, *btnConvert;
  QRadioButton *radSaveFastQ, *radSaveFasta, *radSaveSff;
  // Cutter
  QGroupBox *grpCutFile, *grpCutParams;
  QLineEdit *edtSplitInp, *edtSplitOut;
  QPushButton *btnImportFile3, *btnChooseSplit, *btnSplitFile;
  QRadioButton *radCutFromTo, *radCutBlocks;
  QSpinBox *spnKeepFrom, *spnKeepTo, *edtSplitBlock;
  // Removal
  QLineEdit *edtOverrepInp, *edtOverrepOut;
  QPushButton *btnImportOver, *btnOverChoose, *bntRemOverrep;
  QGroupBox *grpOverList, *grpContaminants;
  foundation::TQuarnMemo *mmoOverList, *mmoContamin;
  QPushButton *btnOverImport, *btnOverLoad, *btnOverCLoad, *btnPasteContam, *btnClearContam;
  QCheckBox *chkOverHighCut, *chkOverContaLst;
  legacy::TQuarnDecSpin* spnOverHighCut;
  // Dereplicator
  QPushButton* btnDereplicator;
  QLabel* lblDereplicatorNote;
  // Progress of a running tool
  QWidget* pnlToolProgress;
  QLabel* lblToolProgress;
  QProgressBar* prgTool;
  QPushButton* btnToolStop;

  // ---- Handlers (bound to the controls; public for the main window's actions and tests) ----
  void btnImportFile1Click();
  void EnableDemuxPanel();
  void radMultiplexSplitMethod();
  void btnSave1Click();
  void btnDemuxClick();
  void btnBarcodePasteClick();
  void btnBarcodesLoadClick();
  void Button1Click();
  void btnImportFile2Click();
  void EnableConvertPanel();
  void btnConvOutpClick();
  void btnConvertClick();
  void btnImportFile3Click();
  void EnableCutPanel();
  void btnChooseSplitClick();
  void btnCutFileClick();
  void btnImportOverClick();
  void EnableOverrepPanel();
  void btnOverChooseClick();
  void btnOverImportClick();
  void btnOverLoadClick();
  void btnOverCLoadClick();
  void btnPasteContamClick();
  void btnClearContamClick();
  void bntRemOverrepClick();
  void btnDereplicatorClick();

  std::string ConvertExtension() const;

private:
  void BuildDemuxTab();
  void BuildSplitConvertTab();
  void BuildOverrepTab();
  void BuildDereplicatorTab();
  void BuildProgressStrip();
  void BindHandlers();

  std::string SelectedFile() const;
  void ShowStatus(int Panel, const std::string& Text) const;
  bool Ask(RToolDialog& Dialog);
  // A save dialog in the input's folder with the filter of the input's type; the choice, with
  // the extension of the chosen filter, goes to Output.
  void AskOutput(const QLineEdit* Input, QLineEdit* Output, const std::string& Title,
                 const std::string& Proposed);
  // The engines' settings from the window, progress and log bound to the runner.
  void PrepareEngine(TCubeEx& Engine, bool Filters);
  legacy::TLogView* EngineLog(legacy::TNgCube& Engine) const;
  // Busy state, the run on the worker thread, and on its end the status, time, sound and list.
  // Counted names what the engine's progress counts.
  void StartRun(std::unique_ptr<legacy::TNgCube> Engine, const std::string& StartStatus,
                TToolRunner::TWork Work, const std::string& Counted = "Processed reads");
  void ShowRunProgress(const std::string& Text, int Percent);
  void RunDone(const RToolOutcome& Outcome);
  void SetBusy(bool Busy);

  TToolRunner* FRunner;
};

} // namespace quillon
