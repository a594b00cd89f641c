/*
 * Shows system facts on one page and live memory figures on a second page that stays hidden until
 * its button is pressed. The details are read anew whenever the window is shown, while a timer
 * rewrites the memory text once that page has been opened. Closing the window frees it together
 * with its pages and timer, so a pointer to it is good only until then.
 */
#include "apps/dnawelto/ui/FrmUtil.h"

#include "foundation/ccAppData.h"
#include "foundation/csExecuteShell.h"
#include "foundation/csSystem.h"
#include "foundation/ui/csSystemUi.h"
#include "platform/Folders.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace dnawelto {

namespace {

// The shift divides by 1048576 and drops the remainder: 1572864 bytes give "1MB".
std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + "MB"; }

// The application-data folder of this program.
std::string ProfileFolder() {
  return platform::WithTrailingDelimiter(platform::AppDataFolder(foundation::AppName)).string();
}

} // namespace

TFrmUtil::TFrmUtil(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmUtil");
  setWindowTitle("Info");
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  layout->addWidget(Pages);

  tabDetails = new QWidget(Pages);
  tabDetails->setObjectName("tabDetails");
  auto* dv = new QVBoxLayout(tabDetails);
  lblAdmin = new QLabel(tabDetails);
  lblAdmin->setObjectName("lblAdmin");
  lblProfile = new QLabel(tabDetails);
  lblProfile->setObjectName("lblProfile");
  lblProfile->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter watches this label for the mouse release.
  lblProfile->installEventFilter(this);
  mmoReport = new QPlainTextEdit(tabDetails);
  mmoReport->setObjectName("mmoReport");
  mmoReport->setReadOnly(true);
  btnMemory = new QPushButton("Memory details", tabDetails);
  btnMemory->setObjectName("btnMemory");
  dv->addWidget(lblAdmin);
  dv->addWidget(lblProfile);
  dv->addWidget(mmoReport, 1);
  dv->addWidget(btnMemory, 0, Qt::AlignLeft);
  Pages->addTab(tabDetails, "System details");

  tabMemory = new QWidget(Pages);
  tabMemory->setObjectName("tabMemory");
  auto* mv = new QVBoxLayout(tabMemory);
  mmoMemory = new QPlainTextEdit(tabMemory);
  mmoMemory->setObjectName("mmoMemory");
  mmoMemory->setReadOnly(true);
  mv->addWidget(mmoMemory);
  Pages->addTab(tabMemory, "Memory details");
  // Index 1 is the memory page because it was added second; ShowMemoryDetails uses the same index,
  // so the order of the pages matters.
  Pages->setTabVisible(1, false);

  // Only prepared here; ShowMemoryDetails starts it, so a window used for the details alone does
  // no periodic work.
  tmrMemory = new QTimer(this);
  tmrMemory->setInterval(800);
  connect(tmrMemory, &QTimer::timeout, this,
          [this] { mmoMemory->setPlainText(QString::fromStdString(MemoryDetailsText())); });
  connect(btnMemory, &QPushButton::clicked, this, [this] { ShowMemoryDetails(); });
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::Window); // a window of its own, owned by its host
  resize(520, 420);
}

// Without a Host there is nothing to search, so each call makes a new window without an owner. A
// window that is already visible is raised and switched to its first page, but its texts are not
// read again.
TFrmUtil* TFrmUtil::ShowSystemInfo(QWidget* Host) {
  TFrmUtil* window = Host ? Host->findChild<TFrmUtil*>() : nullptr;
  if (!window) window = new TFrmUtil(Host);
  window->show();
  window->raise();
  window->Switch2Details();
  return window;
}

void TFrmUtil::Switch2Details() { Pages->setCurrentWidget(tabDetails); }

void TFrmUtil::ShowMemoryDetails() {
  Pages->setTabVisible(1, true);
  Pages->setCurrentWidget(tabMemory);
  // Filled at once, because the timer fires for the first time after 800 ms.
  mmoMemory->setPlainText(QString::fromStdString(MemoryDetailsText()));
  tmrMemory->start();
}

std::string TFrmUtil::MemoryDetailsText() {
  using namespace foundation;
  // Each label belongs to the index passed beside it; changing one without the other would show a
  // figure under the wrong name.
  const std::string lines[] = {
      "Installed RAM mem: " + TotalRamText(),
      "Available RAM mem: " + AvailableRamText(),
      "Memory load: " + std::to_string(MemoryLoadPercent()) + "%",
      "Total virtual: " + Megabytes(MemoryStatusValue(6)),
      "Available virtual: " + Megabytes(MemoryStatusValue(7)),
      "Total page file: " + Megabytes(MemoryStatusValue(4)),
      "Avail page file: " + Megabytes(MemoryStatusValue(5)),
      "Current working set: " + WorkingSetText(),
      "Peak working set: " + PeakWorkingSetText(),
      "Pagefile allocated space: " + Megabytes(ProcessMemoryCounter(8)),
      "Pagefile peak allocated: " + Megabytes(ProcessMemoryCounter(9)),
      "Nonpaged pool usage: n/a",
      "Paged pool usage: n/a",
      "Page faults: " + std::to_string(ProcessMemoryCounter(2)),
  };
  std::string text;
  // The line break goes before each line but the first, so the text has no empty last line.
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\n") + line;
  return text;
}

void TFrmUtil::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  lblAdmin->setText(foundation::HasAdminRights() ? "Administrator privileges: Yes"
                                                 : "Administrator privileges: No");
  lblProfile->setText(QString::fromStdString("User profile folder: " + ProfileFolder()));
  // The edit gets plain line feeds in place of the report's CR LF pairs.
  mmoReport->setPlainText(
      QString::fromStdString(foundation::BuildSystemReport()).replace("\r\n", "\n"));
}

// The button is not tested, so a release of any mouse button opens the folder. The event is passed
// on and not consumed.
bool TFrmUtil::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblProfile && event->type() == QEvent::MouseButtonRelease)
    foundation::ShellExplore(ProfileFolder());
  return QWidget::eventFilter(watched, event);
}

} // namespace dnawelto
