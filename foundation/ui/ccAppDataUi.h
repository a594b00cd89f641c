#pragma once
// The window-system side of the application object: the first instance listens for hand-overs
// from later starts, the main window is brought to the front, forms share the program's font.
#include "foundation/ccAppData.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QWidget>

#include <string>

namespace platform {
class SingleInstanceServer;
}

namespace foundation {

// Listens, in the first instance, for the file names later starts hand over. Each hand-over goes
// through TAppData::ExtractData, so foreign tags are ignored and accepted ones restore the main
// window and answer 2006.
class TSingleInstanceListener : public QObject {
  Q_OBJECT
public:
  explicit TSingleInstanceListener(TAppData& app, QObject* parent = nullptr);

  // Call after TAppData::InstanceRunning returned false (this process holds the instance lock).
  bool Listen(std::string& error);
  // The answer to one hand-over (also what the socket sends back).
  int32_t HandleHandOver(uint32_t tag, const std::string& data);

signals:
  // A file name handed over by a later start (delivered through the event loop).
  void FileReceived(const QString& fileName);

private:
  TAppData& app_;
  platform::SingleInstanceServer* server_;
};

// The program's main window (the one whose closing ends the program); null when none is set.
// Form storage treats it apart (no saving while the program starts, "LastUsedFolder"), and new
// forms take its font.
QWidget* MainForm();
void SetMainForm(QWidget* form);

// The main window the application object restores (shows it normally, raises and activates it).
void SetSingleInstanceName(TAppData& app, QWidget* mainWindow);
void RestoreWindow(QWidget* window);

// Ends the application through the event loop instead of exiting at once.
void UseQtTermination(TAppData& app);

// The program's font: stored and given to every top-level window.
void SetAppFont(const QFont& font);

// Creates a form; a form other than the main window gets the main window's font.
template <class TForm> TForm* CreateForm(bool Show, QWidget* mainWindow = MainForm()) {
  auto* form = new TForm();
  if (mainWindow && form != mainWindow) form->setFont(mainWindow->font());
  if (Show) form->show();
  return form;
}

// Creates a form the same way and shows it modally; the caller frees it.
template <class TForm> TForm* CreateFormModal(QWidget* mainWindow = MainForm()) {
  auto* form = CreateForm<TForm>(false, mainWindow);
  form->hide();
  form->exec();
  return form;
}

// No task-bar button for the window.
void HideFromTaskbar(QWidget* window);

} // namespace foundation
