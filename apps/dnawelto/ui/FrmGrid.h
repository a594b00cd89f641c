#pragma once
// The assembly window: one assembly job and its log shown as contig map, contig grid and
// chromatograms, with a Log tab and a Mutation log tab. Lives inside a QMdiSubWindow.
#include "assembly/AsmJobEx.h"
#include "foundation/clRamLog.h"

#include <QWidget>

#include <functional>

#include <memory>
#include <string>

class QTabWidget;
class QPlainTextEdit;
class QSpinBox;
class QSplitter;
class QCloseEvent;
class QKeyEvent;
class QAction;
class QLineEdit;
class QCheckBox;
class QLabel;

namespace dnawelto {

class TContigGrid;
class TContigMap;
class TChromaSupport;

class TFrmGrid : public QWidget {
  Q_OBJECT
public:
  explicit TFrmGrid(QWidget* parent = nullptr);
  ~TFrmGrid() override;

  foundation::TRamLog RamLog;
  std::unique_ptr<assembly::TAsmJob> AsmJob;

  // Loads a project file into the job and shows it; false (the window locked on its Log tab)
  // when the file cannot be read.
  bool LoadProject(const std::string& FileName);
  void ShowJob();
  void BuildViews();
  void UpdateCaption();
  void GUILockAsmStarts();
  void GUILockAsmFailed();
  void GUIUnlock();

  // "Set" of the ruler-offset panel: the spin shows RulerOffset + 1.
  void SetRulerOffsetFromSpin();
  // "Search/&Jump" with Text: a sequence search from the cursor (and its reverse complement
  // when chkSearchRC is on), or a jump to a base number. The search panel's label shows the
  // outcome.
  void SearchJump(const std::string& Text);
  // Runs the job's assembly; Escape or a close request during the run aborts it (a close is
  // then carried out when the run has returned).
  bool RunAssembly(const std::function<bool()>& Run);
  bool Running() const { return FRunning; }
  // Adds a read file to the assembly and reassembles; a failed reassembly restores the job as
  // it was (edits included). Returns the load result (1 loaded, 0 too large, -1 refused).
  int AddSample(const std::string& SampleName);
  // "R&emove current sample": refused for the reference and when only two reads remain.
  void RemoveCurrentSample();
  // Writes the active sample to NewName (SCF, FASTA, SEQ or TXT), without its low-quality ends
  // when Clean. Never writes over a file of the job's lines; the file is replaced only by a
  // complete new one. False, after a warning, when nothing was written.
  bool SaveSampleAs(const std::string& NewName, bool Clean);
  // Saves the project; clears the modified flag on success.
  bool SaveProject();
  // Manual edits since the last save; closing asks before they are lost.
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  TContigGrid* Grid = nullptr;
  TContigMap* CtgMap = nullptr;
  TChromaSupport* ChromatogramSup = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* tabAssembly = nullptr;
  QWidget* tabLog = nullptr;
  QWidget* tabLogMut = nullptr;
  QPlainTextEdit* Log = nullptr;
  QSpinBox* spnOffset = nullptr;
  QLineEdit* edtSearchBox = nullptr;
  QCheckBox* chkSearchRC = nullptr;
  QLabel* lblSearch = nullptr;

  QAction* actSaveProj = nullptr;
  QAction* actSmplRem = nullptr;
  QAction* actOffset = nullptr;
  QAction* mmuShowSearch = nullptr;
  QAction* mmuSearchAgain = nullptr;
  QAction* actMarkMismatch = nullptr;
  QAction* actMarkSolved = nullptr;
  QAction* actMarkClear = nullptr;
  QAction* mnuCleanLowQEnds = nullptr;

  // Visible tabs, by caption.
  QStringList VisibleTabs() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool FModified = false;
  bool FRunning = false;
  bool FAbortRequested = false;
  bool FCloseAfterRun = false;
  void SetTabShown(QWidget* tab, bool shown);
  void RefreshLogView();
  void CreateActions();
  void BindJob();
  void MarkColumn(sequence::TMismStat Status);
};

// Opens a project file in a new assembly window; false when the file is missing (no window)
// or cannot be loaded (the window stays open on its Log tab). Window receives the window made.
bool OpenProjectFile(const std::string& FileName, TFrmGrid** Window = nullptr);

} // namespace dnawelto
