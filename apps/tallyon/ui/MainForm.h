#pragma once
// Tallyon's window: the see-through "Grid" page with the counting grid, the "Settings" page
// (opacity, cell size, line width, painting the grid on the desktop, start at login, tray, hints,
// status bar), "About" and, at the first start, "License". The settings are read at the late start
// and written once, by whichever of closing, destruction or the session's end comes first.
#include "apps/tallyon/TallyonSettings.h"

#include <QMainWindow>

#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStatusBar;
class QTabWidget;

namespace foundation {
class TInternetLabel;
}

namespace legacy {
class THintRouter;
class TQuarnTrayIcon;
} // namespace legacy

namespace tallyon {

class TCellGrid;
class TDesktopGrid;

inline constexpr int kInitialAlpha = 249;
inline constexpr const char* kShortcutName = "Grid Tallyon";

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Reads the settings and applies them as the user's changes would; at the first start (no
  // INI file yet) only the license page shows until the user agrees.
  void LateInitialize(bool FirstRun);
  // Writes the settings; acts once.
  void SaveBeforeExit();
  // The settings as the controls hold them now.
  TTallyonSettings CurrentSettings() const;
  void ApplySettings(const TTallyonSettings& s);

  // Handlers.
  void btnAgreeClick();
  void spnDistXChange();
  void spnDistYChange();
  void spnLineThickChange();
  void trkAlphaChange();
  void spnHideHintChange();
  void chkViewStatBarClick();
  void chkAutoStartUpClick();
  void btnDesktopShortcutClick();
  void TrayIconClick();
  void btnPaintDesktopClick();
  void ClearClick();
  void mnuExitClick();

  // The desktop grid (nullptr until first painted).
  TDesktopGrid* DesktopGrid() const { return FDesktopGrid; }
  // The area of the window that stays drawn: everything but the grid page's background.
  QRegion SeeThroughMask() const;

  // Controls (names as the INI file and the hints know them).
  QTabWidget* PageControl;
  QWidget *tabMain, *tabSettings, *tabAbout, *tabLicense;
  TCellGrid* CellGrid;
  QSlider* trkAlpha;
  QSpinBox *spnDistX, *spnDistY, *spnLineThick, *spnHideHint, *spnAutoUpdate;
  QPushButton *btnPaintDesktop, *Clear, *btnDesktopShortcut, *btnAgree;
  QGroupBox* grpSettings;
  QCheckBox *chkAutoStartUp, *chkTrayIcon, *chkViewStatBar;
  QRadioButton *radHintsOff, *radHintsTooltips, *radHintsStatBar;
  foundation::TInternetLabel *lnkWebSite, *lblContact;
  QLabel *lblNameAbout, *lblVersion;
  QPlainTextEdit* mmoLicense;
  QStatusBar* stsBar;
  legacy::TQuarnTrayIcon* TrayIcon;
  QMenu* mnuTray;
  QAction *mnuPaintDesktop, *mnuClear, *mnuExit;

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QWidget* BuildGridPage();
  QWidget* BuildSettingsPage();
  QWidget* BuildAboutPage();
  QWidget* BuildLicensePage();
  void BuildTray();
  void ShowLicenseOnly(bool Show);
  void SetCaption(const std::string& WebSiteName);
  void SetLinks(const TTallyonSettings& s);
  // Makes the grid page's background see-through (the window's transparent colour).
  void UpdateSeeThrough();

  legacy::THintRouter* FHints;
  TDesktopGrid* FDesktopGrid = nullptr; // a child window, made when first painted
  // Kept from the file: the addresses the window shows but does not edit.
  TTallyonSettings FLoaded;
  bool FSaved = false;
};

} // namespace tallyon
