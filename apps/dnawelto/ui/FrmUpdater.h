#pragma once
// "News & Updates": the news item of the update checker, the running and the online version,
// a manual check and the checker's settings. Texts from the server are shown as plain text only.
#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace foundation {
class TInternetLabel;
}

namespace dnawelto {

class TUpdater;
class TfrmUpdaterEditor;

class TFrmUpdater : public QDialog {
  Q_OBJECT
public:
  static constexpr const char* kNoAddressText =
      "No news address is set, so the program does not check for news. Enter the address of the "
      "news file on the page \"Settings\".";

  // Binds the updater's five events to this window (unbound again when it is destroyed).
  TFrmUpdater(TUpdater& Updater, bool Demo, QWidget* parent = nullptr);
  ~TFrmUpdater() override;

  // The version label and the news item in the log.
  void ShowNews();
  // "You are running version ..." with the online version (and "CRITICAL UPDATE!").
  std::string VersionText() const;
  // "Check for news".
  void btnCheckClick();

  // The updater's events.
  void UpdateStart();
  void HasNews();
  void NoNews();
  void ConnectError();
  void UpdateEnd();

  // The log as plain text.
  QString LogText() const;

  QTabWidget* Pages = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblStatus = nullptr;
  QLabel* lblFirewall = nullptr;
  QPlainTextEdit* Log = nullptr;
  QPushButton* btnCheck = nullptr;
  foundation::TInternetLabel* lnkDownload = nullptr;
  foundation::TInternetLabel* lnkRelHistory = nullptr;
  TfrmUpdaterEditor* Editor = nullptr;

private:
  enum class TLine { Verbose, Info, Important, Error };
  void AddLine(TLine Level, const std::string& Text);
  void ShowStatus(const QString& Text, const QColor& Back, const QColor& Fore, bool Opaque);
  void ShowOnEvent();
  QWidget* BuildUpdatesPage();
  QWidget* BuildDemoPage();
  QWidget* BuildRecordEditorPage();

  TUpdater& FUpdater;
  bool FDemo;
};

// The main window's "Online news & updates" (False) and the demo (True). Requires a finished
// start-up and an updater; brings a shown window up, else shows a new one modally that is freed
// when it closes.
void ShowUpdater(bool Demo);
// The window shown now (nullptr when none).
TFrmUpdater* NewsWindow();

} // namespace dnawelto
