#pragma once
// Mixora's start window: the current project (define, load, explore), the imports of GenBank,
// target and probe files into it, and the three tools, each shown as a modal window.
#include <QMainWindow>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace mixora {

// A file "DideDoze" in the program folder at start-up.
extern bool IsDeveloperRun;

// Start-up checks before the main window exists; false when the program must end.
bool StartupChecks();

class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmMain(QWidget* Parent = nullptr);
  ~TfrmMain() override;

  // Reads the settings and sets the project; on the first run it writes the settings file.
  void FormCreate();
  // On the first run, asks whether to put a shortcut on the desktop.
  void OfferShortcut();
  std::string GetProjectFolder() const;
  bool CheckProjectFolder(const std::string& Folder) const;
  void SetProjectFolder(const std::string& Folder);
  bool ChooseProjectFolder(const std::string& Caption);
  bool CheckProjectReady();
  void UpdateButtons();
  void SaveSettings();
  bool FirstRun() const { return FFirstRun; }

  void btnDefineProjClick();
  void btnLoadProjClick();
  void btnImportGBKClick();
  void btnImpTargClick();
  void btnImpProbClick();
  void btnGTEClick();
  void btnPPDClick();
  void btnHPCClick();
  void btnAboutClick();

  QLabel* imgLogo;
  QLabel* lblCurProj;
  QPushButton* btnDefineProj;
  QPushButton* btnLoadProj;
  QPushButton* btnExploreCur;
  QPushButton* btnImportGBK;
  QPushButton* btnImpTarg;
  QPushButton* btnImpProb;
  QPushButton* btnGTE;
  QPushButton* btnPPD;
  QPushButton* btnHPC;
  QPushButton* btnAbout;
  QCheckBox* chkSkins;

  // Lets tests answer the dialogs: the files an import dialog returns, and the folder picker.
  std::function<QStringList(const QString& Filter, const QString& Folder)> PickFiles;
  std::function<bool(const std::string& Caption, std::string& Folder)> PickFolder;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  std::string FProjectFolder;
  std::string FDialogFolder;
  bool FFirstRun = false;
  bool FSaved = false;
  void Import(const char* Subfolder, const QString& Filter, const QString& StartFolder,
              bool StatusEachFile, const char* Noun);
  void AfterTool();
  void chkSkinsClick();
};

} // namespace mixora
