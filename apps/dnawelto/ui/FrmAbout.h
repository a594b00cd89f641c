#pragma once
// The About window (an MDI tool window with the version, the home-page link and the credits) and
// the agreement shown on the first run.
#include <QDialog>
#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dnawelto {

class TfrmAbout : public QWidget {
  Q_OBJECT
public:
  explicit TfrmAbout(QWidget* parent = nullptr);
  // "Version " and the program's version, "BT" added in tester mode.
  static QString VersionText();
  // "Credits.txt" in the system folder, opened with the shell.
  static std::string CreditsFile();
  static void btnCreditsClick();

  QLabel* lblVersion;
  QLabel* lblHomePage;
  QPushButton* btnCredits;
};

class TfrmAgreement : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAgreement(const QString& Text, QWidget* parent = nullptr);
  QPlainTextEdit* mmoLicense;
  QPushButton* btnAgree;
};

} // namespace dnawelto
