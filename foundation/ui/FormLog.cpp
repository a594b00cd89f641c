/*
 * Owns the single log window and forwards the free logging functions to its rich log. The pointer
 * inside Window() is the shared state: CreateLogWindow fills it, FreeLogWindow empties it, and the
 * logging calls reach it through ReadyWindow, which asserts that it is set. An error can open the
 * window by two routes, the log's OnError event and the free LogError, and both obey the same
 * check box.
 */
#include "foundation/ui/FormLog.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/ccCoreUi.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/clRichLogTrack.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace foundation {
namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
std::unique_ptr<TfrmLog>& Window() {
  static std::unique_ptr<TfrmLog> window;
  return window;
}

TfrmLog& ReadyWindow() {
  platform::Assert(Window() != nullptr, "The log window is not ready yet!");
  return *Window();
}

} // namespace

TfrmLog::TfrmLog(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmLog"));
  setWindowTitle(QStringLiteral("Log"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  resize(722, 515);

  Log = new TRichLog(this);
  Log->setObjectName(QStringLiteral("Log"));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  Log->setFont(font);
  // Inside the class the name LogError finds the member taking a QObject*, not the free function
  // taking a string.
  Log->OnError = [this](QObject* sender) { LogError(sender); };

  chkAutoOpen = new QCheckBox(QStringLiteral("Show the log on error"), this);
  chkAutoOpen->setObjectName(QStringLiteral("chkAutoOpen"));
  chkAutoOpen->setChecked(true);
  chkAutoOpen->setToolTip(
      QStringLiteral("Show this Log window when it displays error or warning messages."));

  btnClear = new QPushButton(QStringLiteral("Clear"), this);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnClear->setToolTip(QStringLiteral("Clear log"));
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });

  trkLogVerb = new TRichLogTrckbr(this);
  trkLogVerb->setObjectName(QStringLiteral("trkLogVerb"));
  trkLogVerb->SetLog(Log);
  trkLogVerb->SetVerbosity(lvInfos);

  auto* strip = new QHBoxLayout;
  strip->addWidget(chkAutoOpen);
  strip->addWidget(btnClear);
  strip->addStretch(1);
  strip->addWidget(trkLogVerb);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Log, 1);
  layout->addLayout(strip);
}

// The position is saved from the destructor body, while the child widgets and OnSavePosition still
// exist.
TfrmLog::~TfrmLog() { FormDestroy(); }

void TfrmLog::LogError(QObject*) {
  if (chkAutoOpen->isChecked()) show();
}

void TfrmLog::btnClearClick() { Log->Clear(); }

void TfrmLog::FormDestroy() {
  // Calling an empty std::function throws, so the handler is tested first.
  if (!AppInitializing && OnSavePosition) OnSavePosition(*this);
}

TfrmLog* LogWindow() { return Window().get(); }

void CreateLogWindow() {
  // A second call keeps the existing window and its text. The window has no parent, so the
  // unique_ptr is its only owner.
  if (!Window()) Window() = std::make_unique<TfrmLog>();
}

// reset() stores null before deleting, so LogWindow() already returns null while OnSavePosition
// runs; a handler that logs there fails the assertion.
void FreeLogWindow() { Window().reset(); }

void ShowLogWindow(bool Center) {
  TfrmLog& window = ReadyWindow();
  window.show();
  if (Center) CenterFormOnScreen(&window);
}

void LogVerb(const std::string& text) { ReadyWindow().Log->AddVerb(text); }
void LogHint(const std::string& text) { ReadyWindow().Log->AddHint(text); }
void LogInfo(const std::string& text) { ReadyWindow().Log->AddInfo(text); }
void LogImpo(const std::string& text) { ReadyWindow().Log->AddImpo(text); }
void LogWarn(const std::string& text) { ReadyWindow().Log->AddWarn(text); }

void LogError(const std::string& text) {
  TfrmLog& window = ReadyWindow();
  window.Log->AddError(text);
  // Passing false leaves the window where the user put it.
  if (window.chkAutoOpen->isChecked()) ShowLogWindow(false);
}

void LogMsg(const std::string& text) { ReadyWindow().Log->AddMsg(text); }
void LogBold(const std::string& text) { ReadyWindow().Log->AddBold(text); }
void LogEmptyRow() { ReadyWindow().Log->AddEmptyRow(); }
void LogBlankLine() { LogEmptyRow(); }
void LogSaveAsRtf(const std::filesystem::path& path) { ReadyWindow().Log->SaveAsRtf(path); }

} // namespace foundation
