#include "apps/dnawelto/ui/FrmGrid.h"

#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/ContigMap.h"
#include "apps/dnawelto/ui/ContigMapArrow.h"
#include "apps/dnawelto/ui/FrmGridActions.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/UserInteraction.h"
#include "sequence/QuarnDNA.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cctype>
#include <filesystem>

namespace dnawelto {

namespace fs = std::filesystem;

using assembly::viContigAsm;

TFrmGrid::TFrmGrid(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Assembly viewer");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  layout->addWidget(PageControl);

  tabAssembly = new QWidget;
  auto* asmLayout = new QVBoxLayout(tabAssembly);
  asmLayout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, tabAssembly);
  CtgMap = new TContigMap(splitter);
  Grid = new TContigGrid(splitter);
  Grid->setMinimumHeight(20);
  ChromatogramSup = new TChromaSupport(splitter);
  Grid->ChromaSupport = ChromatogramSup;
  splitter->addWidget(CtgMap);
  splitter->addWidget(Grid);
  splitter->addWidget(ChromatogramSup);
  asmLayout->addWidget(splitter, 1);

  auto* offsetPanel = new QWidget(tabAssembly);
  auto* offsetLayout = new QHBoxLayout(offsetPanel);
  offsetLayout->addWidget(new QLabel("Ruler starts at:", offsetPanel));
  spnOffset = new QSpinBox(offsetPanel);
  spnOffset->setRange(1, 999999);
  spnOffset->setValue(1);
  offsetLayout->addWidget(spnOffset);
  auto* btnSet = new QPushButton("Set", offsetPanel);
  offsetLayout->addWidget(btnSet);
  offsetLayout->addStretch(1);
  connect(btnSet, &QPushButton::clicked, this, [this] { SetRulerOffsetFromSpin(); });
  asmLayout->addWidget(offsetPanel);

  auto* searchPanel = new QWidget(tabAssembly);
  auto* searchLayout = new QHBoxLayout(searchPanel);
  lblSearch = new QLabel(" Search", searchPanel);
  searchLayout->addWidget(lblSearch);
  edtSearchBox = new QLineEdit("Insert the sequence here", searchPanel);
  searchLayout->addWidget(edtSearchBox, 1);
  auto* btnSearch = new QPushButton("Search/&Jump", searchPanel);
  searchLayout->addWidget(btnSearch);
  chkSearchRC = new QCheckBox("Search also RC", searchPanel);
  chkSearchRC->setChecked(true);
  searchLayout->addWidget(chkSearchRC);
  connect(btnSearch, &QPushButton::clicked, this,
          [this] { SearchJump(edtSearchBox->text().toStdString()); });
  connect(edtSearchBox, &QLineEdit::textEdited, this, [this] { lblSearch->setText("SEARCH"); });
  asmLayout->addWidget(searchPanel);

  tabLog = new QWidget;
  auto* logLayout = new QVBoxLayout(tabLog);
  Log = new QPlainTextEdit(tabLog);
  Log->setReadOnly(true);
  logLayout->addWidget(Log);

  tabLogMut = new QWidget;
  new QVBoxLayout(tabLogMut);

  PageControl->addTab(tabAssembly, "Assembly");
  PageControl->addTab(tabLog, "Log");
  PageControl->addTab(tabLogMut, "Mutation log");

  GUILockAsmStarts();
  AsmJob = std::make_unique<assembly::TAsmJob>(&RamLog);
  BindJob();
  CreateActions();
  CreateViewerActions();
  Grid->OnBaseEdited = [this](int, int, char16_t, char16_t) {
    FModified = true;
    UpdateCaption();
  };
}

void TFrmGrid::BindJob() {
  AsmJob->OnAfterConsens = [this](assembly::TAsmJob*) { UpdateCaption(); };
  AsmJob->OnAbort = [this](assembly::TAsmJob*) {
    setWindowTitle("Job aborted");
    GUILockAsmFailed();
  };
  AsmJob->OnAsmFailed = [this](assembly::TAsmJob*, const std::string& Reason) {
    GUILockAsmFailed();
    setWindowTitle(QString::fromStdString(
        "!Assembly failed  -  " + foundation::ExtractOnlyName(AsmJob->ProjName) + ".  " + Reason));
  };
  AsmJob->EscapeHeld = [this] { return FAbortRequested; };
  AsmJob->OnAsmblProgress = [this](assembly::TAsmJobAbst*, const std::string& Progress) {
    setWindowTitle(QString::fromStdString("Assembly viewer - " + Progress));
    repaint();
  };
  Grid->AsmJob = AsmJob.get();
}

bool TFrmGrid::RunAssembly(const std::function<bool()>& Run) {
  FRunning = true;
  FAbortRequested = false;
  const bool result = Run();
  FRunning = false;
  if (FCloseAfterRun) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  return result;
}

void TFrmGrid::keyPressEvent(QKeyEvent* event) {
  if (FRunning && event->key() == Qt::Key_Escape) {
    FAbortRequested = true;
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFrmGrid::CreateActions() {
  auto make = [this](const char* caption, const QKeySequence& shortcut, auto handler) {
    auto* action = new QAction(caption, this);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
  };
  actSaveProj = make("&Save project", QKeySequence("Ctrl+S"), [this] { actSaveProjExecute(); });
  actSmplRem =
      make("R&emove current sample", QKeySequence("Ctrl+Del"), [this] { RemoveCurrentSample(); });
  actOffset = make("&Ruler offset", QKeySequence("Ctrl+Alt+R"), [this] {
    spnOffset->setFocus();
    spnOffset->selectAll();
  });
  mmuShowSearch = make("&Search", QKeySequence("Ctrl+F"), [this] {
    edtSearchBox->setFocus();
    edtSearchBox->selectAll();
  });
  mmuSearchAgain = make("Search a&gain", QKeySequence("F3"), [this] {
    if (edtSearchBox->text().compare("Insert the sequence here", Qt::CaseInsensitive) != 0)
      SearchJump(edtSearchBox->text().toStdString());
    else
      mmuShowSearch->trigger();
  });
  actMarkMismatch = make("Mark as mismatc&h", QKeySequence("F7"),
                         [this] { MarkColumn(sequence::msMisUnsolved); });
  actMarkSolved =
      make("Mark as s&olved", QKeySequence("F6"), [this] { MarkColumn(sequence::msMisSolved); });
  actMarkClear = make("Clear &marker", QKeySequence(), [this] { MarkColumn(sequence::msNormal); });
  mnuCleanLowQEnds = new QAction("Clean low quality ends when saving to disk", this);
  mnuCleanLowQEnds->setCheckable(true);
  mnuCleanLowQEnds->setChecked(true);
}

void TFrmGrid::MarkColumn(sequence::TMismStat Status) {
  AsmJob->SetMismatch(Grid->CursorPos() - 1, Status);
  Grid->InvalidateGrid();
  Grid->MoveCursorRight();
  FModified = true;
  UpdateCaption();
}

// The views refer to the job's lines: drop them before the job goes.
TFrmGrid::~TFrmGrid() {
  ChromatogramSup->Clear();
  CtgMap->ClearArrows();
  Grid->ResetGrid();
  Grid->AsmJob = nullptr;
}

void TFrmGrid::SetTabShown(QWidget* tab, bool shown) {
  PageControl->setTabVisible(PageControl->indexOf(tab), shown);
}

QStringList TFrmGrid::VisibleTabs() const {
  QStringList tabs;
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->isTabVisible(i)) tabs << PageControl->tabText(i);
  return tabs;
}

void TFrmGrid::RefreshLogView() {
  QString text;
  for (const auto& line : RamLog.Lines())
    text += QString::fromStdString(line) + "\n";
  Log->setPlainText(text);
}

void TFrmGrid::GUILockAsmStarts() {
  SetTabShown(tabAssembly, false);
  SetTabShown(tabLogMut, false);
  PageControl->setCurrentWidget(tabLog);
}

void TFrmGrid::GUILockAsmFailed() {
  GUILockAsmStarts();
  RefreshLogView();
}

void TFrmGrid::GUIUnlock() {
  SetTabShown(tabAssembly, true);
  SetTabShown(tabLogMut, AsmJob->InMutationMode() && AsmJob->ViewerType == viContigAsm);
  PageControl->setCurrentWidget(tabAssembly);
  RefreshLogView();
}

bool TFrmGrid::LoadProject(const std::string& FileName) {
  if (!AsmJob->LoadFromFile(FileName)) {
    GUILockAsmFailed();
    foundation::ShowError("Cannot load project. Please see the log for details.");
    return false;
  }
  GUIUnlock();
  ShowJob();
  FModified = false;
  return true;
}

void TFrmGrid::ShowJob() {
  GUIUnlock();
  const bool contigEditor = AsmJob->ViewerType == viContigAsm;
  CtgMap->setVisible(contigEditor);
  spnOffset->setValue(AsmJob->RulerOffset() + 1);
  Grid->ViewerType = AsmJob->ViewerType;
  BuildViews();
}

void TFrmGrid::BuildViews() {
  ChromatogramSup->Clear();
  CtgMap->ClearArrows();
  Grid->ShowJobLines();
  const bool contigEditor = AsmJob->ViewerType == viContigAsm;
  for (int i = 0; i < AsmJob->Count(); ++i) {
    auto* line = AsmJob->getCub(i);
    if (line->HasChroma()) ChromatogramSup->CreateNewViewer(line, false);
    if (contigEditor) {
      auto* arrow = new TArrowShape(CtgMap);
      arrow->Cube = line;
      arrow->Generate();
      CtgMap->AddArrow(arrow);
    }
  }
  ChromatogramSup->DecideVisibility();
  if (contigEditor) {
    CtgMap->Initializing = false;
    CtgMap->RescaleArrows();
    CtgMap->AdjustHeight();
  }
  UpdateCaption();
}

void TFrmGrid::UpdateCaption() {
  std::string caption;
  if (AsmJob->ViewerType == viContigAsm) {
    caption = assembly::MutationTypeToText(AsmJob->MutationType) + ": " +
              foundation::ExtractOnlyName(AsmJob->ProjName);
    const int count = AsmJob->ContigExists() ? AsmJob->Contig()->Mismatches() : 0;
    if (count == 0)
      caption += "  [No mismatches] ";
    else if (count == 1)
      caption += "  [Only one mismatch] ";
    else if (count <= 65535)
      caption += "  [" + std::to_string(count) + " mismatches] ";
  } else {
    auto* line = Grid->GetCub(0);
    const std::string name =
        line ? std::filesystem::path(line->FileName()).filename().string() : std::string();
    caption = (AsmJob->InMutationMode() ? "Chromatogram editor (Mutation mode) - "
                                        : "Chromatogram editor - ") +
              name;
  }
  if (Grid->ExistSelection())
    caption += "    Selection: " + std::to_string(Grid->SelectionLength()) + " bases";
  setWindowTitle(QString::fromStdString(caption));
}

void TFrmGrid::SetRulerOffsetFromSpin() {
  // The job keeps the offset zero-based: the spin's value counts from 1.
  Grid->SetRulerOffset(spnOffset->value());
  FModified = true;
}

namespace {
// Letters that start a sequence search (U is not among them).
bool StartsSequence(char c) {
  return c == '-' || std::string("ABCDGHKMNRSTVWY").find(c) != std::string::npos;
}

// The whole text as a number; false when anything but digits follows.
bool WholeNumber(const std::string& text, int& number) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  number = std::stoi(text);
  return true;
}
} // namespace

void TFrmGrid::SearchJump(const std::string& Text) {
  lblSearch->setText("SEARCH");
  if (Text.empty()) {
    PlayEventSound(kSoundNotFound);
    edtSearchBox->parentWidget()->show();
    lblSearch->setText("SEARCH: [invalid search]");
    return;
  }
  const std::string text = QString::fromStdString(Text).toUpper().toStdString();
  edtSearchBox->setText(QString::fromStdString(text));
  if (StartsSequence(text[0])) {
    if (Grid->Row() == Grid->RulerLine) {
      PlayEventSound(kSoundNotFound);
      lblSearch->setText("Cannot search in ruler");
      return;
    }
    if (Grid->Search(text, Grid->Row(), Grid->CursorPos()) > 0 ||
        (chkSearchRC->isChecked() &&
         Grid->Search(sequence::ReverseComplement(text), Grid->Row(), Grid->CursorPos()) > 0)) {
      PlayEventSound(kSoundNotify);
      return;
    }
    // Told the same way whether or not the reverse complement was searched too.
    PlayEventSound(kSoundNotFound);
    PlayEventSound(kSoundNotFound);
    lblSearch->setText("Sequence not found");
    return;
  }
  int number = 0;
  if (std::isdigit(static_cast<unsigned char>(text[0])) && WholeNumber(text, number)) {
    PlayEventSound(Grid->JumpTo(number, Grid->Row()) ? kSoundNotify : kSoundNotFound);
    return;
  }
  edtSearchBox->selectAll();
  foundation::ShowInfo("Invalid search string! Please enter a valid sequence or base number.",
                       "Invalid input");
}

int TFrmGrid::AddSample(const std::string& SampleName) {
  if (!foundation::FileExistsMsg(SampleName)) return -1;
  const std::string name = fs::path(SampleName).filename().string();
  if (!sequence::IsSequenceFile(SampleName)) {
    foundation::ShowError("Unsupported file type");
    return -1;
  }
  if (AsmJob->CheckSampleIsContig(SampleName)) {
    foundation::ShowWarning(name + " represents the contig of this project. You can not "
                                   "assemble a conting to itself.");
    return -1;
  }
  if (AsmJob->CheckDuplicateSample(SampleName)) {
    foundation::ShowWarning(name + " is already assembled into the contig.");
    return -1;
  }
  RamLog.AddInfo(" ");
  RamLog.AddInfo("         ###################################");
  RamLog.AddInfo("             ADDING NEW SAMPLE TO PROJECT   ");
  RamLog.AddInfo("         ###################################");

  // A copy of the job as it is, to come back to when the new sample cannot be integrated.
  const std::string projName = AsmJob->ProjName;
  const fs::path snapshot =
      fs::temp_directory_path() / ("dnawelto-" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                                   "-before-adding.WeltoProj");
  const bool haveSnapshot = AsmJob->SaveToFile(snapshot.string());
  AsmJob->ProjName = projName;

  const int loaded = AsmJob->LoadSample(SampleName);
  if (loaded == 1) {
    CtgMap->ClearArrows();
    ChromatogramSup->Clear();
    Grid->ResetGrid();
    if (RunAssembly([this] { return AsmJob->IntegrateNewSample(); })) {
      FModified = true;
      GUIUnlock();
      BuildViews();
    } else if (haveSnapshot) {
      auto restored = std::make_unique<assembly::TAsmJob>(&RamLog);
      if (restored->LoadFromFile(snapshot.string())) {
        restored->ProjName = projName;
        std::swap(AsmJob, restored);
        BindJob();
        GUIUnlock();
        BuildViews();
      }
      foundation::ShowInfo("No contig was obtained using the current parameters. The project "
                           "is kept as it was before adding the sample.",
                           "No contig");
    } else {
      foundation::ShowInfo("No contig was obtained using the current parameters.", "No contig");
    }
  } else if (loaded == 0) {
    foundation::ShowWarning(
        "Selected sample cannot be added to this contig. File (multiFasta/multiGbk) is too "
        "large.");
  } else {
    foundation::ShowWarning("Selected sample cannot be added to this contig.");
  }
  std::error_code ignored;
  fs::remove(snapshot, ignored);
  RefreshLogView();
  return loaded;
}

void TFrmGrid::RemoveCurrentSample() {
  auto* sample = Grid->GetActiveCub();
  if (!sample || sample->IsContig) return; // the action is off on the contig line
  if (sample->IsReference) {
    foundation::ShowInfo("You cannot remove the reference.");
    return;
  }
  if (AsmJob->InputLinesNoRef() <= 2) {
    foundation::ShowInfo("You cannot remove anymore samples. " + foundation::AppName +
                             " needs at least two samples to create a contig.",
                         "Cannot remove sample");
    return;
  }
  CtgMap->ClearArrows();
  ChromatogramSup->Clear();
  Grid->ResetGrid();
  AsmJob->RemoveSample(sample);
  BuildViews();
  FModified = true;
}

namespace {
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}
} // namespace

bool TFrmGrid::SaveSampleAs(const std::string& NewName, bool Clean) {
  auto* sample = Grid->GetActiveCub();
  if (!sample) {
    foundation::ShowWarning("Please select a sample first!");
    return false;
  }
  for (int i = 0; i < AsmJob->Count(); ++i)
    if (!AsmJob->getCub(i)->IsContig && SameFile(AsmJob->getCub(i)->FileName(), NewName)) {
      foundation::ShowWarning("Cannot save the file. " + NewName +
                              " is an input of this project and is never overwritten.");
      return false;
    }
  if (!sequence::IsPlainSequenceFile(NewName) && !sequence::IsScfFile(NewName)) {
    foundation::ShowWarning("Unsupported format!");
    return false;
  }
  // The exporters pick the format by the extension: the temporary file keeps it.
  const fs::path target(NewName);
  const fs::path temporary = target.parent_path() / (".~" + target.filename().string());
  int basesLeft = 0;
  try {
    if (!sample->ExportAs(temporary.string(), Clean, basesLeft)) throw std::runtime_error("");
    fs::rename(temporary, target);
  } catch (const std::exception&) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    foundation::ShowWarning("Cannot save the file.");
    return false;
  }
  return true;
}

bool TFrmGrid::SaveProject() {
  if (!AsmJob->Save()) {
    RefreshLogView();
    return false;
  }
  FModified = false;
  return true;
}

void TFrmGrid::closeEvent(QCloseEvent* event) {
  if (FRunning) { // abort first; the window closes once the run has returned
    FAbortRequested = true;
    FCloseAfterRun = true;
    event->ignore();
    return;
  }
  FCloseAfterRun = false;
  if (FModified) {
    const int answer =
        foundation::ShowMsgBox("The project has unsaved changes. Save them before closing?", "",
                               platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL || (answer == platform::IDYES && !SaveProject())) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

bool OpenProjectFile(const std::string& FileName, TFrmGrid** Window) {
  if (Window) *Window = nullptr;
  if (!foundation::FileExistsMsg(FileName)) return false;
  auto* form = new TFrmGrid;
  form->setAttribute(Qt::WA_DeleteOnClose);
  if (Window) *Window = form;
  return form->LoadProject(FileName);
}

} // namespace dnawelto
