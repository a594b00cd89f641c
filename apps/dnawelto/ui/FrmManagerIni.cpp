// The Project Manager's settings in the program's INI file (section "FrmManager" for the window
// and its controls, "ProjManager" for the named values) and its vector database.
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/Routines.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/MruUi.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvIniFile.h"
#include "platform/Folders.h"
#include "sequence/ui/VectorProcessingUi.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>

#include <filesystem>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {

// Section of the named values. It is selected again before each group of them, so that a group
// does not depend on which section the calls before it left selected.
constexpr const char* kValues = "ProjManager";

// The demo samples: the documents folder, the program name and " demo samples".
std::string DemoSamplesFolder() {
  return platform::WithTrailingDelimiter(platform::DocumentsFolder() /
                                         (foundation::AppName + " demo samples"))
      .string();
}

// Without application data this counts as an ordinary start, so LoadIni neither narrows the window
// nor copies the samples.
bool IsFirstRun() {
  const foundation::TAppData* app = foundation::CurrentAppData();
  return app && app->RunningFirstTime();
}

} // namespace

// Uses the running program's data folder, or the platform folder for the program name if there is
// no application object. The file name is appended directly, so the folder must end in a
// delimiter.
std::string TFrmManager::VectorDatabaseFile() const {
  const foundation::TAppData* app = foundation::CurrentAppData();
  const std::string folder =
      app ? app->AppDataFolder(true)
          : platform::WithTrailingDelimiter(platform::AppDataFolder(foundation::AppName)).string();
  return folder + "Primers.pDB";
}

// Writes the form first, then the named values and the single controls. LoadIni reads the same
// keys and controls back, so a control added to a list here needs its counterpart there, and a
// renamed key loses its stored value.
void TFrmManager::SaveIniFile() {
  foundation::TQuarnIniFileEx ini(objectName().toStdString());
  ini.SaveForm(this, true);
  ini.SetSection(objectName().toStdString());
  ini.Write("FilterComboBox", FilterComboBox->currentIndex());
  ini.SetSection(kValues);
  const bool remember = SettingOn(&TFrmSettings::chkLastFolder);
  // With remembering off, an empty text is written instead of leaving the key out. LoadIni then
  // goes to the program folder; a missing key would lead it to the demo samples.
  ini.Write("Last Folder", remember ? foundation::TrailPathDelimiter(ExplorerFolder()) : "");
  ini.WriteComp(chkRefer);
  ini.WriteComp(edtReference);
  ini.SetSection(kValues);
  ini.Write("Msg_SeqViewerCount", Msg_SeqViewerCount);
  ini.Write("Directory.Width", pnlFolders->width());
  ini.Write("pnlSampleExplor.Width", pnlSampleExplor->width());
  for (QObject* control : std::initializer_list<QObject*>{
           spnMaxProjName,  chkAppendPrefix, rdFas,          rdSEQ,           rdTXT,
           chkAutoSaveCntg, chkAutoSavePrj,  chkAutoSaveLog, radMoveFiles,    radCopyFiles,
           radDontMove,     spnGoodBasesNr,  spnWindLength,  spnTrimmQvThres, spnWordSize,
           spnMinOverlap,   spnIdentPerc,    chkAutoOpen,    spnGapThreshold, chkHomopolFix,
           chkRecallNs})
    ini.WriteComp(control);
  ini.SetSection(kValues);
  ini.Write("pnlReference", pnlReference->isExpanded());
  ini.Write("pnlProjName", pnlProjName->isExpanded());
  ini.Write("pnlPreview", pnlPreview->isExpanded());
  for (QObject* control : std::initializer_list<QObject*>{
           spnSnpRatio,     spnSnpDistance, spnMutantOverlap, chkRecomputeQV, chkTrustFasta,
           chkAltBsCaller,  chkRemLowQual,  radOrigName,      radUserDefined, radNothing1,
           radIncrement,    radComment,     radNothing2,      chkSubFolder,   edtUserName,
           radMultiFasta,   radSnglFasta,   chkRemVectors,    chkTrimEnds,    radOrigComment,
           radFNameComment, radNoComments,  chkExtraSepar,    chkUseFileName, spnSplit,
           radVectorKeep,   radVectorCut,   chkShowVectors,   chkSeqDir,      spnSeqDir})
    ini.WriteComp(control);
}

// Restores what SaveIniFile wrote. The form comes first, so the steps after it can correct the
// window and its controls. The vector database comes near the end, because applying it reads the
// vector radio buttons set just before.
void TFrmManager::LoadIni() {
  PageControl->setCurrentWidget(tabBuilder);
  foundation::TQuarnIniFileEx ini(objectName().toStdString());
  ini.LoadForm(this, true);
  // Only narrows a wide window on the first run: 1200 becomes 950, while 800 stays.
  if (IsFirstRun() && width() > 950) resize(950, height());

  // Filling the box and choosing an entry would send change signals. They are held back until this
  // method ends, and the mask is applied once by hand below.
  const QSignalBlocker blockFilter(FilterComboBox);
  FilterComboBox->SetFilter(kManagerFileTypes);
  ini.SetSection(objectName().toStdString());
  const int filter = ini.Read("FilterComboBox", 0);
  // A stored index outside the present list falls back to the first entry: with 5 filters, a
  // stored 7 or -1 gives 0.
  FilterComboBox->setCurrentIndex(filter >= 0 && filter < FilterComboBox->count() ? filter : 0);
  FilterComboBox->ApplyMaskToFileList();

  ini.SetSection(kValues);
  Msg_SeqViewerCount = ini.Read("Msg_SeqViewerCount", 0);
  // The samples must be in place before the last folder is read below, since their folder is the
  // default when none is stored. An installation without a "Samples" folder skips the copy.
  if (IsFirstRun()) {
    const fs::path samples = platform::SystemFolder() / "Samples";
    std::error_code ec;
    if (fs::is_directory(samples, ec)) {
      foundation::ForceDirectories(DemoSamplesFolder());
      foundation::CopyFilesToFolder(samples, DemoSamplesFolder(), false, "*.*");
    }
  }
  ini.ReadComp(chkAppendPrefix);
  ini.ReadComp(spnMaxProjName);

  ini.SetSection(kValues);
  std::string last = ini.Read("Last Folder", DemoSamplesFolder());
  // Covers both an empty entry, written when remembering is off, and a folder deleted since the
  // last run.
  if (last.empty() || !foundation::FolderExists(last)) last = platform::ProgramFolder().string();
  try {
    ExplorerGoTo(last);
  } catch (const std::exception&) {
    // A folder that cannot be listed leaves the explorer where it was.
  }

  for (QObject* control :
       std::initializer_list<QObject*>{chkSeqDir, spnSeqDir, chkRefer, edtReference})
    ini.ReadComp(control);
  ini.SetSection(kValues);
  if (ini.ValueExists("Directory.Width")) {
    const int folders = ini.Read("Directory.Width", 777);
    // The files keep at least 100 in the split. With a splitter 600 wide, a stored 200 gives 200
    // and 400, while a stored 550 gives 550 and 100, which QSplitter then scales to fit.
    if (auto* split = qobject_cast<QSplitter*>(pnlFolders->parentWidget()))
      split->setSizes({folders, std::max(split->width() - folders, 100)});
  }
  if (ini.ValueExists("pnlSampleExplor.Width")) {
    const int explorer = ini.Read("pnlSampleExplor.Width", 777);
    // For tasks 9 and 10 the stored width is not applied, and a width of 100 or less is ignored as
    // too narrow. Equal minimum and maximum fix the explorer at the stored width.
    if (FTaskID != 9 && FTaskID != 10 && explorer > 100) {
      pnlSampleExplor->setMinimumWidth(explorer);
      pnlSampleExplor->setMaximumWidth(explorer);
    }
  }
  for (QObject* control : std::initializer_list<QObject*>{
           rdFas, rdSEQ, rdTXT, chkAutoSaveCntg, chkAutoSavePrj, chkAutoSaveLog, radMoveFiles,
           radCopyFiles, radDontMove, spnGapThreshold, chkHomopolFix, chkRecallNs})
    ini.ReadComp(control);
  ShowPathLength();
  {
    // The defaults first, so that no stored order trips the overlap check.
    const QSignalBlocker block(spnMinOverlap);
    spnWordSize->setValue(20);
    spnMinOverlap->setValue(25);
    spnIdentPerc->setValue(75);
    ini.ReadComp(spnWordSize);
    ini.ReadComp(spnMinOverlap);
    ini.ReadComp(spnIdentPerc);
  }
  for (QObject* control :
       std::initializer_list<QObject*>{chkAutoOpen, spnGoodBasesNr, spnWindLength, spnTrimmQvThres})
    ini.ReadComp(control);

  ini.SetSection(kValues);
  // Without stored values the name and reference panels are open and the preview is folded.
  ini.Read("pnlProjName", true) ? pnlProjName->Expand() : pnlProjName->Collaps();
  ini.Read("pnlReference", true) ? pnlReference->Expand() : pnlReference->Collaps();
  ini.Read("pnlPreview", false) ? pnlPreview->Expand() : pnlPreview->Collaps();

  // The flag is up while the stored values go in one at a time, when the conversion options are
  // only partly read. It must come down again before the complete set is shown below.
  FConvUpdating = true;
  for (QObject* control : std::initializer_list<QObject*>{
           spnSnpRatio,     spnSnpDistance, spnMutantOverlap, chkRecomputeQV, chkTrustFasta,
           chkAltBsCaller,  chkRemLowQual,  radOrigName,      radUserDefined, radNothing1,
           radIncrement,    radComment,     radNothing2,      chkSubFolder,   edtUserName,
           radMultiFasta,   radSnglFasta,   chkRemVectors,    chkTrimEnds,    radOrigComment,
           radFNameComment, radNoComments,  chkExtraSepar,    chkUseFileName, spnSplit})
    ini.ReadComp(control);
  FConvUpdating = false;
  // Reads the options back from the controls and shows them again, so the page reflects the full
  // set rather than the last control read.
  ShowConversionOptions(ConversionOptions());

  lblVectorTitle->setText("Recognition sequence for vector cleaning");
  for (QObject* control :
       std::initializer_list<QObject*>{radVectorKeep, radVectorCut, chkShowVectors})
    ini.ReadComp(control);
  // Comes after the radio buttons are restored and before the database is loaded, because
  // VectorApply passes the keep choice on from them.
  VectorChoiceChanged();
  LoadVectorDatabase();

  const foundation::TAppData* app = foundation::CurrentAppData();
  if (app) mruItems->SetIniFile(app->IniFile());
  // The box is hidden, but its value is still loaded and saved with the others.
  chkAltBsCaller->setVisible(false);
}

// There are three outcomes. A whole file is loaded and applied, a missing one is replaced by the
// sample vectors, and a damaged one is used in memory only, with a warning on screen and in the
// log.
void TFrmManager::LoadVectorDatabase() {
  const std::string file = VectorDatabaseFile();
  std::error_code ec;
  FVectorDbDamaged = false;
  if (fs::is_regular_file(file, ec)) {
    if (!lstVectors->LoadFromFile(file)) {
      // Only the whole records were loaded: saving now would lose the rest, and the backup
      // copy is the last good one. Both files stay as they are.
      FVectorDbDamaged = true;
      // Applies the list directly instead of through VectorApply, which would also save it and so
      // overwrite the damaged file.
      lstVectors->Apply();
      const std::string text = "The recognition sequence database " + file +
                               " is damaged; only its complete records were loaded. The file "
                               "and its backup were left unchanged.";
      foundation::ShowWarning(text);
      StatusAndLog(QString::fromStdString(text));
      return;
    }
  } else {
    lstVectors->BuildSampleVectors(file);
  }
  // Reached after a good load or after building the samples. It saves as well, so the database is
  // written on these starts too.
  VectorApply();
}

void TFrmManager::VectorApply() {
  // The keep choice is set before Apply, so that the list is applied with the current radio button
  // and not with the former one.
  lstVectors->VectorProcessor().SetKeep(radVectorKeep->isChecked());
  lstVectors->Apply();
  const std::string file = VectorDatabaseFile();
  // The backup keeps the last whole file: a damaged one is never copied over it.
  lstVectors->VectorProcessor().SaveWithBackup(file);
  FVectorDbDamaged = false;
}

} // namespace dnawelto
