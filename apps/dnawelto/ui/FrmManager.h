#pragma once
// The Project Manager ("Project Manager"): where every job is prepared and started. Its pages:
// "Project builder" (Sample Explorer, Job List, output name and folder, reference, start button,
// preview), "Batch options", the two "Project options" pages, "Sequence processing options",
// "Vector removal" and "Mutation settings". It lives from program start to program end: closing
// only minimises it. The rules that need no window are in ProjManCore.
#include "apps/dnawelto/ui/ProjManCore.h"
#include "assembly/AsmJobAbstract.h"
#include "foundation/clRamLog.h"
#include "sequence/Cube.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class QMenu;

namespace foundation {
class TDiskDriveCombo;
class TQuarnDirListBox;
class TQuarnFileList;
class TFilterComboBox;
class TQuarnListBox;
class TFoldPanel;
class TMostRecentFiles;
} // namespace foundation

namespace sequence {
class TQuarnVectorList;
}

namespace dnawelto {

class TFrmSettings;
class TFrmGrid;
class TChromaDisplay;

class TFrmManager : public QWidget {
  Q_OBJECT
public:
  // Settings may be null (the settings of a fresh install then apply).
  explicit TFrmManager(TFrmSettings* Settings = nullptr, QWidget* parent = nullptr);
  ~TFrmManager() override; // saves the settings

  // The one Project Manager of the program, made and shown inside the main window on the first
  // call (the main window calls this at start); later calls return it.
  static TFrmManager* CreateProjManager(TFrmSettings* Settings);
  static TFrmManager* Instance();

  // ---- Task (numbered as in the task chooser) ----
  int TaskID() const { return FTaskID; }
  void SetTaskID(int Value);
  void ApplyTaskID();
  void ShowProjManager();
  void AssignMainBtnAction(QAction* Action);

  // ---- Dispatch ----
  // True only when a single assembly produced a contig. Unknown IDs raise "Unknown task ID: n".
  bool DispatchTask(int MutationType);
  void AsmJobSetup(assembly::TAsmJobAbst& Job) const;
  bool CheckProjNameLength();
  bool ForceProjectPath();
  bool CheckWriteAccess();
  bool CheckSameFileType();
  bool CheckEnoughSamples();
  void CheckAutoSave();
  void LockWindows();
  void UnlockWindows();
  // The start actions (F9) are enabled only while unlocked and for a task that has a job.
  void EnableStartActions();
  bool Locked() const { return FLocked; }
  // The assembly window of the last single assembly (null before one ran).
  TFrmGrid* LastGrid() const { return FLastGrid; }
  // Batch assembly (tasks 7, 8) and batch processing (11, 12) are set by the batch module.
  std::function<bool(TFrmManager& Manager, int MutationType)> RunBatchJob;
  std::function<void(TFrmManager& Manager, bool Convert)> StartBatchProcessing;
  // Set by an assembly window aborted with Escape; cleared when a run starts.
  bool BatchAbort = false;

  // ---- Output names ----
  ROutputNames OutputNames() const;
  std::string ProjectPath() const { return OutputNames().ProjectPath(); }
  std::string ProjectOnlyName() const { return OutputNames().ProjectOnlyName(); }
  std::string ProjectFullName() const { return OutputNames().ProjectFullName(); }
  std::string ContigPrefix() const { return OutputNames().ContigPrefix(); }
  std::string ContigExtension() const { return OutputNames().ContigExtension(); }
  std::string TruncateProjectName(const std::string& Name) const;
  void SetOutputFolder(const std::string& Folder);
  void ShowPathLength();

  // ---- Options (the option pages) ----
  sequence::REngTrim GetTrimParam() const;
  sequence::REngAsm GetAssemblyParam() const;
  sequence::REngSNP GetSnpParam() const;
  void ApplyQualityPreset(int Index); // 0 very low .. 3 high
  void ApplyConversionPreset(const std::string& Name);
  RConversionOptions ConversionOptions() const;
  void ShowConversionOptions(const RConversionOptions& Options);
  void RunDirectionTest();

  // ---- Settings file ----
  void SaveIniFile();
  void LoadIni();
  // Loads the vector database of the application-data folder (or makes the sample one) and
  // applies it. A damaged file is loaded as far as it is whole and never saved over.
  void LoadVectorDatabase();
  std::string VectorDatabaseFile() const;
  bool VectorDatabaseDamaged() const { return FVectorDbDamaged; }
  void VectorApply();

  // ---- Sample Explorer, Job List, preview ----
  std::vector<std::string> JobListEntries() const;
  void SetJobListEntries(const std::vector<std::string>& Entries);
  void CheckJobList();
  void JobListChanged();
  void AddSelectedFiles();
  void AddAllFiles();
  void RemoveSelectedFiles();
  void RemoveAllFiles();
  std::string ExplorerFolder() const;
  void ExplorerGoTo(const std::string& Folder);
  void RefreshFileList();
  void PreviewChromatogram(QObject* Sender);
  // Selects the first file of the file list and previews it (program start).
  void PreviewFirstFile();
  // The option tabs that only some tasks show start hidden.
  void HideOptionTabs();
  void MiniChroma_SeqMode();
  void MiniChroma_ChromaMode();
  void MiniPreviewExpand();
  bool PreviewInChromaMode() const { return FChromaMode; }
  void OpenFileInViewerMode(const std::string& FileName);
  // Files and folders dropped onto the Job List, the reference box or the folder list.
  void DropFiles(QObject* Target, const std::vector<std::string>& Paths);
  void AddToRecent(const std::string& Path);
  void mruItemsMenuClick(const std::string& FileName);
  // The recent list changed: the task chooser gets its full paths, newest first.
  void MRUListChanged();
  std::function<void(const std::vector<std::string>& Items)> OnRecentListChanged;
  // Open a chromatogram in a new assembly window and a plain sequence in a sequence viewer;
  // both report whether something was opened (tests replace them).
  std::function<bool(TFrmManager& Manager, const std::string& FileName)> OpenSingleChromatogram;
  std::function<bool(const std::string& FileName)> OpenSequenceViewer;

  // ---- Fields ----
  std::unique_ptr<foundation::TRamLog> RamLog;
  std::unique_ptr<sequence::TCubeObj> PreviewCub;
  int Msg_SeqViewerCount = 0;
  TFrmSettings* Settings = nullptr;
  // Settings, else the main window's settings window (null without either).
  TFrmSettings* CurrentSettings() const;

  // ---- Controls (named as stored) ----
  QTabWidget* PageControl = nullptr;
  QWidget *tabBuilder = nullptr, *tabBatch = nullptr, *tabBatchProjOpt = nullptr,
          *tabProjOpt = nullptr, *tabTrim = nullptr, *tabVectors = nullptr, *tabMutations = nullptr;
  // Project builder
  QWidget* pnlSampleExplor = nullptr;
  QWidget *pnlFolders = nullptr, *pnlFiles = nullptr, *pnlJobList = nullptr;
  QSplitter* splExplorer = nullptr;
  QLabel *lblExplorerTitle = nullptr, *lblDblClick = nullptr, *lblFolderHelp = nullptr,
         *lblPatternHelp = nullptr;
  foundation::TDiskDriveCombo* DriveComboBox = nullptr;
  foundation::TQuarnDirListBox* Directory = nullptr;
  foundation::TQuarnFileList* FileList = nullptr;
  foundation::TFilterComboBox* FilterComboBox = nullptr;
  QPushButton *btnDesktop = nullptr, *btnMyDoc = nullptr, *btnBrowseFolder = nullptr;
  QGroupBox* grpJobList = nullptr;
  foundation::TQuarnListBox* JobList = nullptr;
  foundation::TFoldPanel *pnlProjName = nullptr, *pnlReference = nullptr, *pnlPreview = nullptr;
  QLineEdit *edtProjPath = nullptr, *edtPrjName = nullptr, *edtReference = nullptr;
  QLabel* lblPrjName = nullptr;
  QLabel *lblProjExtension = nullptr, *lblPathTooLong = nullptr;
  QPushButton *btnBrowse = nullptr, *btnCurrentFolder = nullptr, *btnReference = nullptr;
  QCheckBox* chkRefer = nullptr;
  QToolButton* btnTaskStart = nullptr;
  QPushButton *btnOnlineManual = nullptr, *btnOpenTasks = nullptr;
  QPlainTextEdit* mmoFileInfo = nullptr;
  QLabel* imgMiniChroma = nullptr;
  TChromaDisplay* Chroma = nullptr;
  // Actions
  QAction *actStartContig = nullptr, *actStartMutDetA1 = nullptr, *actStartMutDetA2 = nullptr,
          *actStartMutDetB3 = nullptr, *actStartMutDetB4 = nullptr, *actStartMutDetB5 = nullptr,
          *actBatchPattern = nullptr, *actBatchFolders = nullptr, *actBatchClean = nullptr,
          *actBatchConvert = nullptr;
  QAction *actAddSelected = nullptr, *actAddAll = nullptr, *actRemoveSelected = nullptr,
          *actRemoveAll = nullptr, *actRefresh = nullptr, *actOpenOutput = nullptr,
          *actOnlineHelp = nullptr;
  QMenu* mnuOptimize = nullptr;
  QAction *mnuOptLow = nullptr, *mnuOptAverage = nullptr, *mnuOptHigh = nullptr,
          *mnuOptOther = nullptr;
  // Sequence processing options
  QSpinBox *spnGoodBasesNr = nullptr, *spnWindLength = nullptr, *spnTrimmQvThres = nullptr,
           *spnGapThreshold = nullptr, *spnWordSize = nullptr, *spnIdentPerc = nullptr,
           *spnMinOverlap = nullptr;
  QCheckBox *chkHomopolFix = nullptr, *chkRecallNs = nullptr, *chkAutoOpen = nullptr,
            *chkRecomputeQV = nullptr, *chkTrustFasta = nullptr, *chkAltBsCaller = nullptr,
            *chkRemLowQual = nullptr;
  QGroupBox* grpAssembler = nullptr;
  std::vector<QPushButton*> btnPresets; // very low, low, normal, high
  // Mutation settings
  QSpinBox *spnSnpRatio = nullptr, *spnSnpDistance = nullptr, *spnMutantOverlap = nullptr;
  // Project options (assembly)
  QSpinBox *spnMaxProjName = nullptr, *spnSeqDir = nullptr;
  QCheckBox *chkAppendPrefix = nullptr, *chkAutoSaveCntg = nullptr, *chkAutoSavePrj = nullptr,
            *chkAutoSaveLog = nullptr, *chkSeqDir = nullptr;
  QRadioButton *rdFas = nullptr, *rdSEQ = nullptr, *rdTXT = nullptr, *radMoveFiles = nullptr,
               *radCopyFiles = nullptr, *radDontMove = nullptr;
  QGroupBox* grpSeqDirTest = nullptr;
  QLabel *lblSeqDirTest = nullptr, *lblDirection = nullptr;
  // Project options (batch cleaning and conversion)
  QRadioButton *radOrigName = nullptr, *radUserDefined = nullptr, *radNothing1 = nullptr,
               *radIncrement = nullptr, *radComment = nullptr, *radNothing2 = nullptr,
               *radMultiFasta = nullptr, *radSnglFasta = nullptr, *radOrigComment = nullptr,
               *radFNameComment = nullptr, *radNoComments = nullptr;
  QLineEdit* edtUserName = nullptr;
  QCheckBox *chkUseFileName2 = nullptr, *chkSubFolder = nullptr, *chkRemVectors = nullptr,
            *chkTrimEnds = nullptr, *chkUseFileName = nullptr, *chkExtraSepar = nullptr;
  QSpinBox* spnSplit = nullptr;
  QComboBox* cmbPresets = nullptr;
  QLabel *lblPresets = nullptr, *lblOverwriteWarn = nullptr;
  QGroupBox *grpNameStart = nullptr, *grpNameEnd = nullptr;
  // Vector removal
  QLabel* lblVectorTitle = nullptr;
  sequence::TQuarnVectorList* lstVectors = nullptr;
  QLineEdit *edtVectorName = nullptr, *edtVectorSeq = nullptr;
  QPushButton *btnVectorAdd = nullptr, *btnVectorDelete = nullptr, *btnVectorApply = nullptr,
              *btnVectorCancel = nullptr;
  QRadioButton *radVectorCut = nullptr, *radVectorKeep = nullptr;
  QCheckBox* chkShowVectors = nullptr;
  QLabel* imgVectorCut = nullptr;
  // Recent files
  foundation::TMostRecentFiles* mruItems = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int FTaskID = 0;
  bool FNameEdited = false;
  bool FPathEdited = false;
  bool FLocked = false;
  bool FChromaMode = false;
  bool FVectorDbDamaged = false;
  bool FConvUpdating = false;
  bool FLastMulti = true;
  bool FReferenceHintShown = false;
  int FInfoWidth = 230;
  // The preview's height while folded, and what opening it added to the window's height.
  int FPreviewFoldedHeight = 0;
  int FPreviewGrowth = 0;
  TFrmGrid* FLastGrid = nullptr;
  QAction* FMainAction = nullptr;

  void CreateActions();
  // The shown window grows by the height the opened preview takes (as far as the main window
  // has room) so that the Job List keeps its height; closing the preview gives it back.
  void FitPreview(bool Expanded);
  QWidget* BuildBuilderPage();
  QWidget* BuildExplorer(QWidget* parent);
  QWidget* BuildJobList(QWidget* parent);
  QWidget* BuildNamePanel(QWidget* parent);
  QWidget* BuildReferencePanel(QWidget* parent);
  QWidget* BuildStartPanel(QWidget* parent);
  QWidget* BuildPreview(QWidget* parent);
  QWidget* BuildTrimPage();
  QWidget* BuildMutationPage();
  QWidget* BuildProjOptPage();
  QWidget* BuildBatchProjOptPage();
  QWidget* BuildVectorPage();
  QWidget* BuildBatchPage();
  QList<QAction*> StartActions() const;
  void ActionStart(int MutationType, const char* Status);
  void ActionBatch(const char* Tutorial);
  void ActionBatchProcessing(bool Convert);
  void RunSingleAssembly(int MutationType);
  void SetTabShown(QWidget* Tab, bool Shown);
  void MinOverlapChanged();
  void ReferenceColour();
  void NameEdited();
  void PathEdited();
  void NamingTutorial();
  void BrowseOutputFolder();
  void BrowseReference();
  void ConversionChoiceMade();
  void VectorChoiceChanged();
  void FilterChanged();
  void SyncDriveBox(const std::string& Folder);
  void FileListClicked();
  void BuildMiniChroma();
  std::vector<std::string> SelectedFiles() const;
  // A box of the settings window ("Remember last used folder", ...).
  bool SettingOn(QCheckBox* TFrmSettings::*Box) const;
  bool DragAndDropEvent(QObject* watched, QEvent* event);
  QPoint FDragStart;
  QHBoxLayout* layBuilderTop = nullptr; // the Sample Explorer beside the Job List
};

} // namespace dnawelto
