/*
 * Forwards status, tutorial, log, sound and window requests to callbacks kept in one static hook
 * set, so callers need no link to the main window. Each callback is tested before its call,
 * because calling an empty std::function throws. The status bar also remembers which object its
 * message belongs to, and clears the message when that object is destroyed. The rest builds folder
 * names, plays event sounds and writes the uninstall entry.
 */
#include "Routines.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccRegistry.h"
#include "platform/Folders.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace dnawelto {

namespace {
TMainWindowHooks& Hooks() {
  static TMainWindowHooks hooks;
  return hooks;
}
} // namespace

// Replaces the whole set instead of merging: a member left empty in the new set switches that
// service off even if an earlier set had it.
void InstallMainWindowHooks(TMainWindowHooks hooks) { Hooks() = std::move(hooks); }
const TMainWindowHooks& MainWindowHooks() { return Hooks(); }

namespace {
// The window whose message the status bar shows; compared only, never used.
const QObject* g_statusOwner = nullptr;
constexpr const char* kStatusWatched = "quarnStatusWatched";
} // namespace

void SetStatusText(const QString& text) {
  // A message without an owner must drop the old one, or the destruction of an earlier window
  // would wipe this newer text.
  g_statusOwner = nullptr;
  if (Hooks().SetStatusText) Hooks().SetStatusText(text);
}

void SetStatusText(const QString& text, QObject* Owner) {
  SetStatusText(text);
  // Set only after the call above, which resets the owner to null.
  g_statusOwner = Owner;
  // The property marks an object already connected, so a window that reports a hundred times still
  // has one destroyed handler.
  if (!Owner || Owner->property(kStatusWatched).toBool()) return;
  Owner->setProperty(kStatusWatched, true);
  QObject::connect(Owner, &QObject::destroyed, [](QObject* gone) {
    // By now the object is partly destructed, so its address is compared and nothing is called on
    // it. A newer owner's message stays.
    if (gone == g_statusOwner) SetStatusText(QString());
  });
}

void AddTutorialMessage(const QString& text) {
  if (Hooks().AddTutorialMessage) Hooks().AddTutorialMessage(text);
}

void NewTutorialMessage(const QString& text) {
  if (Hooks().NewTutorialMessage) Hooks().NewTutorialMessage(text);
}

void LogToProgramLog(const QString& text) {
  if (Hooks().LogToProgramLog) Hooks().LogToProgramLog(text);
}

void StatusAndLog(const QString& text) {
  const QString unescaped = QString::fromStdString(foundation::UnescapeEnters(text.toStdString()));
  LogToProgramLog(unescaped);
  SetStatusText(unescaped);
}

void InfoStatusAndLog(const QString& text) {
  foundation::ShowInfo(text.toStdString());
  StatusAndLog(text);
}

void PlayEventSound(int kind) {
  if (Hooks().PlayEventSound) Hooks().PlayEventSound(kind);
}

void ShowAsMdiChild(QWidget* Child) {
  if (Hooks().AddMdiChild) {
    Hooks().AddMdiChild(Child);
    return;
  }
  Child->show();
}

void BringToFront(QWidget* Child) {
  // An MDI child sits inside a QMdiSubWindow, and that frame is what must be restored and raised;
  // a child without one is handled as its own window.
  auto* frame = qobject_cast<QMdiSubWindow*>(Child->parentWidget());
  QWidget* window = frame ? static_cast<QWidget*>(frame) : Child;
  if (window->isMinimized() || Child->isMinimized()) window->showNormal();
  Child->show();
  window->show();
  window->raise();
  if (frame && frame->mdiArea())
    frame->mdiArea()->setActiveSubWindow(frame);
  else
    window->activateWindow();
}

void OpenFileInViewerMode(const QString& FileName) {
  if (Hooks().OpenFileInViewerMode) Hooks().OpenFileInViewerMode(FileName);
}

void ShowProjectManager() {
  if (Hooks().ShowProjectManager) Hooks().ShowProjectManager();
}

bool FirstRun = false;
bool TesterMode = false;
bool TesterMode2 = false;

void PlayEventSoundFrom(int kind, const std::filesystem::path& SoundsFolder) {
  static const char* const kFiles[] = {"Notify.wav", "NewMessage.wav", "Error.wav", "Done.wav"};
  // For kinds 0 to 3 the number is the index into kFiles, so the order of the names matters: 2
  // plays Error.wav. Other values never reach the array.
  switch (kind) {
  case 0:
  case 1:
  case 2:
  case 3:
    foundation::PlayWavFile(SoundsFolder / kFiles[kind]);
    break;
  case 4:
    foundation::PlayBeep(800, 40);
    foundation::PlayBeep(0, 5);
    foundation::PlayBeep(800, 50);
    foundation::PlayBeep(880, 90);
    foundation::PlayBeep(600, 100);
    break;
  case 6:
    foundation::PlayWavFile(SoundsFolder / "NotFound.wav");
    break;
  default:
    break;
  }
}

std::string CursorsFolder() { return foundation::TAppData::SysDir() + "Cursors/"; }

std::string DemoSamplesFolder() {
  return (platform::DocumentsFolder() / (foundation::AppName + " demo samples")).string() + "/";
}

void AddUninstallEntry() {
  const std::string key =
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + foundation::AppName;
  const auto root = platform::HKEY_CURRENT_USER;
  foundation::RegWriteString(root, key, "DisplayName", false, foundation::AppName);
  foundation::RegWriteString(root, key, "UninstallString", false,
                             foundation::TAppData::SysDir() + "Uninstall.exe");
  if (const foundation::TAppData* app = foundation::CurrentAppData()) {
    app->WriteAppDataFolder();
    app->WriteInstalationFolder();
  }
}

} // namespace dnawelto
