#include "Routines.h"

#include "foundation/ccCore.h"

#include <QWidget>

namespace dnawelto {

namespace {
TMainWindowHooks& Hooks() {
  static TMainWindowHooks hooks;
  return hooks;
}
} // namespace

void InstallMainWindowHooks(TMainWindowHooks hooks) { Hooks() = std::move(hooks); }
const TMainWindowHooks& MainWindowHooks() { return Hooks(); }

void SetStatusText(const QString& text) {
  if (Hooks().SetStatusText) Hooks().SetStatusText(text);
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

void OpenFileInViewerMode(const QString& FileName) {
  if (Hooks().OpenFileInViewerMode) Hooks().OpenFileInViewerMode(FileName);
}

void ShowProjectManager() {
  if (Hooks().ShowProjectManager) Hooks().ShowProjectManager();
}

} // namespace dnawelto
