// The "Log" and "Mutation log" tabs of the assembly window and their buttons.
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/MutationLogGrid.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccIO.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/clRichLogTrack.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace dnawelto {

namespace {
// The parent owns the button and the row only places it, so buttons stand from left to right in
// the order of the calls. The pointer comes back for the caller to connect.
QPushButton* LogButton(const char* caption, QWidget* parent, QHBoxLayout* row) {
  auto* button = new QPushButton(caption, parent);
  row->addWidget(button);
  return button;
}
} // namespace

// Both pages are made without a parent, so the tab widget has to adopt them before anything frees
// them. The verbosity slider is given Log right away, so Log must be created first.
void TFrmGrid::BuildLogTabs() {
  tabLog = new QWidget;
  auto* logLayout = new QVBoxLayout(tabLog);
  Log = new foundation::TRichLog(tabLog);
  logLayout->addWidget(Log, 1);
  auto* logButtons = new QHBoxLayout;
  trkVerbosity = new foundation::TRichLogTrckbr(tabLog);
  trkVerbosity->SetLog(Log);
  logButtons->addWidget(trkVerbosity);
  logButtons->addStretch(1);
  connect(LogButton("Save log...", tabLog, logButtons), &QPushButton::clicked, this, [this] {
    // The name goes in as the suggestion and is what gets saved once the prompt returns true; a
    // cancelled prompt writes nothing.
    std::string name = DefaultLogName("-Log");
    if (foundation::PromptToSaveFile(name, "RTF file|*.RTF", "RTF", "Save log as...", this))
      SaveLogAs(name);
  });
  connect(LogButton("Copy", tabLog, logButtons), &QPushButton::clicked, this,
          [this] { LogCopy(); });
  connect(LogButton("Clear", tabLog, logButtons), &QPushButton::clicked, this,
          [this] { LogClear(); });
  connect(LogButton("Log settings", tabLog, logButtons), &QPushButton::clicked, this, [] {
    TFrmSettings* settings = Settings();
    if (!settings) return;
    // The page is found by its object name inside the settings window. It is not this window's own
    // tabLog, so renaming that page there breaks the jump.
    settings->Master->setCurrentWidget(settings->Master->findChild<QWidget*>("tabLog"));
    settings->showNormal();
    settings->raise();
  });
  logLayout->addLayout(logButtons);

  tabLogMut = new QWidget;
  auto* mutLayout = new QVBoxLayout(tabLogMut);
  LogMutations = new TMutationLogGrid(tabLogMut);
  mutLayout->addWidget(LogMutations, 1);
  auto* mutButtons = new QHBoxLayout;
  mutButtons->addStretch(1);
  connect(LogButton("Save log...", tabLogMut, mutButtons), &QPushButton::clicked, this, [this] {
    std::string name = DefaultLogName("-Mutations");
    if (foundation::PromptToSaveFile(name, "CSV file|*.CSV", "CSV", "Save Mutations log as...",
                                     this))
      SaveMutationLogAs(name);
  });
  mutLayout->addLayout(mutButtons);
}

// The suggestion lies in the project's own folder and carries no extension. A ProjName without a
// folder gives a relative name.
std::string TFrmGrid::DefaultLogName(const char* Suffix) const {
  const std::filesystem::path project(AsmJob->ProjName);
  return (project.parent_path() / (foundation::ExtractOnlyName(AsmJob->ProjName) + Suffix))
      .string();
}

void TFrmGrid::LogCopy() { Log->CopyAll(); }

void TFrmGrid::LogClear() {
  // One button empties the stored log, its view and also the mutation log on the other tab.
  RamLog.Clear(true);
  Log->Clear();
  LogMutations->Clear();
}

bool TFrmGrid::SaveLogAs(const std::string& FileName) {
  Log->SaveAsRtf(FileName);
  return std::filesystem::exists(FileName);
}

bool TFrmGrid::SaveMutationLogAs(const std::string& FileName) {
  // The comma is the field separator, and the grid's own result is passed on.
  return LogMutations->SaveAsCsv(FileName, U',');
}

} // namespace dnawelto
