#pragma once
// The program-wide log window and the routines that write to it from anywhere. The application
// object creates the one window at start (CreateLogWindow) and frees it at the end.
#include "foundation/clLogUtils.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

class QCheckBox;
class QPushButton;

namespace foundation {

class TRichLog;
class TRichLogTrckbr;

class TfrmLog : public QWidget {
  Q_OBJECT

public:
  explicit TfrmLog(QWidget* parent = nullptr);
  ~TfrmLog() override;

  TRichLog* Log;
  QCheckBox* chkAutoOpen;
  QPushButton* btnClear;
  TRichLogTrckbr* trkLogVerb;

  // Called when the window goes away, unless the application is still initialising, to keep
  // the window's position (the INI persistence of forms is bound here).
  std::function<void(TfrmLog&)> OnSavePosition;

  // Shows the window when "Show the log on error" is ticked.
  void LogError(QObject* Sender);
  void btnClearClick();

private:
  void FormDestroy();
};

// The window, or null before CreateLogWindow and after FreeLogWindow.
TfrmLog* LogWindow();
void CreateLogWindow();
void FreeLogWindow();

// Each fails the assertion "The log window is not ready yet!" without a window.
void ShowLogWindow(bool Center);
void LogVerb(const std::string& text);
void LogHint(const std::string& text);
void LogInfo(const std::string& text);
void LogImpo(const std::string& text);
void LogWarn(const std::string& text);
// Adds the error, then shows the window (not centred) when "Show the log on error" is ticked.
void LogError(const std::string& text);
void LogMsg(const std::string& text);
void LogBold(const std::string& text);
void LogEmptyRow();
void LogBlankLine();
void LogSaveAsRtf(const std::filesystem::path& path);

} // namespace foundation
