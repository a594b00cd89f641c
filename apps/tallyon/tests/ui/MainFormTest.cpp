/*
 * Drives the main window through its controls and checks both what the user sees and what reaches
 * the INI file. Most cases call OpenWindow, act on the widgets and call CloseWindow, which saves
 * the settings and destroys the form; another OpenWindow then builds a new form from the file.
 * Widget pointers taken from one form must not be used after CloseWindow. A case that needs its
 * own INI text writes it before OpenWindow, because the settings are read while opening.
 */
#include "apps/tallyon/TallyonSettings.h"
#include "apps/tallyon/tests/ui/TallyonWindowFixture.h"
#include "apps/tallyon/ui/CellGrid.h"
#include "apps/tallyon/ui/DesktopGrid.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/InternetLabel.h"
#include "platform/IniFile.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TextContrast.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tallyon;

namespace {

class MainForm : public tallyon_test::TallyonWindowFixture {
protected:
  // Opens the file anew for each lookup, so the answer is what was saved and not what a form still
  // holds. The default "(missing)" tells an absent key from an empty value.
  static std::string Ini(const char* section, const char* key) {
    platform::IniFile ini(TallyonIniFileName());
    return ini.ReadString(section, key, "(missing)");
  }
  // A hidden tab keeps its index, so indexOf still finds it. A page that is not in the tab widget
  // gives -1, which counts as not shown.
  bool TabShown(QWidget* page) const {
    return form->PageControl->isTabVisible(form->PageControl->indexOf(page));
  }
};

} // namespace

TEST_F(MainForm, FreshStartShowsTheDefaultsAndClosingWritesThem) {
  OpenWindow();
  EXPECT_EQ(form->windowTitle(), "Grid Tallyon");
  EXPECT_EQ(form->PageControl->currentWidget(), form->tabSettings);
  EXPECT_EQ(form->spnDistX->value(), 90);
  EXPECT_EQ(form->spnDistY->value(), 90);
  EXPECT_EQ(form->CellGrid->DistanceX(), 90);
  EXPECT_EQ(form->CellGrid->DistanceY(), 90);
  EXPECT_EQ(form->trkAlpha->value(), 245);
  // The slider counts in 255ths: 245 / 255 is about 0.961. The tolerance absorbs the rounding of
  // the stored opacity.
  EXPECT_NEAR(form->windowOpacity(), 245 / 255.0, 0.01);
  EXPECT_EQ(form->spnHideHint->value(), 4100);
  EXPECT_EQ(form->spnLineThick->value(), 1);
  EXPECT_TRUE(form->chkTrayIcon->isChecked());
  EXPECT_TRUE(form->radHintsTooltips->isChecked());
  EXPECT_FALSE(form->chkAutoStartUp->isChecked());
  EXPECT_FALSE(form->spnAutoUpdate->isEnabled());
  // isVisibleTo asks whether the bar would show along with the form, so the answer holds even
  // while the form itself is hidden.
  EXPECT_FALSE(form->stsBar->isVisibleTo(form.get()));
  EXPECT_FALSE(TabShown(form->tabLicense));
  EXPECT_EQ(form->size(), QSize(610, 390));
  EXPECT_EQ(form->pos(), QPoint(50, 50));
  CloseWindow();

  // 1 stands for the settings page, the one that was open when the window closed.
  EXPECT_EQ(Ini("WindowState", "Last_used_tab"), "1");
  EXPECT_EQ(Ini("WindowState", "Maximized"), "0");
  EXPECT_EQ(Ini("WindowState", "Left"), "50");
  EXPECT_EQ(Ini("WindowState", "Top"), "50");
  EXPECT_EQ(Ini("WindowState", "Width"), "610");
  EXPECT_EQ(Ini("WindowState", "Height"), "390");
  EXPECT_EQ(Ini("Settings", "spnOpacity"), "245");
  EXPECT_EQ(Ini("Settings", "spnDistX"), "90");
  EXPECT_EQ(Ini("Settings", "spnDistY"), "90");
  EXPECT_EQ(Ini("Settings", "spnHideHint"), "4100");
  EXPECT_EQ(Ini("Settings", "spnLineThick"), "1");
  EXPECT_EQ(Ini("Settings", "chkTrayIcon"), "1");
  EXPECT_EQ(Ini("Settings", "radHintsTooltips"), "1");
  EXPECT_EQ(Ini("Settings", "chkAutoStartUp"), "0");
  // Start at login only on the user's choice.
  EXPECT_FALSE(std::filesystem::exists(testing_support::TestHome() / ".config/autostart"));
}

TEST_F(MainForm, ChangesComeBackAtTheNextStart) {
  OpenWindow();
  // Every value set here differs from its default, so a setting that is not saved or not read back
  // shows up as the default after reopening.
  form->spnDistX->setValue(25);
  form->spnDistY->setValue(35);
  form->spnLineThick->setValue(3);
  form->trkAlpha->setValue(120);
  form->spnHideHint->setValue(9000);
  form->radHintsStatBar->setChecked(true);
  form->chkTrayIcon->setChecked(false);
  form->PageControl->setCurrentWidget(form->tabMain);
  form->move(120, 90);
  form->resize(700, 480);
  EXPECT_EQ(form->CellGrid->LineWidth(), 3);
  EXPECT_NEAR(form->windowOpacity(), 120 / 255.0, 0.01);
  CloseWindow();

  OpenWindow();
  EXPECT_EQ(form->PageControl->currentWidget(), form->tabMain);
  EXPECT_EQ(form->CellGrid->DistanceX(), 25);
  EXPECT_EQ(form->CellGrid->DistanceY(), 35);
  EXPECT_EQ(form->CellGrid->LineWidth(), 3);
  EXPECT_EQ(form->trkAlpha->value(), 120);
  EXPECT_NEAR(form->windowOpacity(), 120 / 255.0, 0.01);
  EXPECT_EQ(form->spnHideHint->value(), 9000);
  EXPECT_TRUE(form->radHintsStatBar->isChecked());
  EXPECT_FALSE(form->chkTrayIcon->isChecked());
  EXPECT_EQ(form->pos(), QPoint(120, 90));
  EXPECT_EQ(form->size(), QSize(700, 480));
}

TEST_F(MainForm, BoundsOffEveryScreenLeaveTheWindowWhereItCanBeSeen) {
  testing_support::WriteTestFile(".config/Grid Tallyon/Grid Tallyon.ini",
                                 "[WindowState]\r\nLeft=9000\r\nTop=7000\r\nWidth=610\r\n"
                                 "Height=390\r\n");
  OpenWindow();
  // 9000, 7000 lies on no screen, so the window takes the default position instead of the saved
  // one.
  EXPECT_EQ(form->pos(), QPoint(50, 50));
  // Tiny bounds give a window that still reads whole.
  CloseWindow();
  // Written only after CloseWindow, because closing saves the form's own bounds and would
  // overwrite these.
  testing_support::WriteTestFile(".config/Grid Tallyon/Grid Tallyon.ini",
                                 "[WindowState]\r\nLeft=60\r\nTop=60\r\nWidth=20\r\n"
                                 "Height=10\r\n");
  OpenWindow();
  EXPECT_GE(form->width(), form->minimumWidth());
  EXPECT_GE(form->height(), form->minimumHeight());
}

TEST_F(MainForm, SavingActsOnceWhicheverWayTheProgramEnds) {
  OpenWindow();
  form->spnDistX->setValue(30);
  // The first save wins: 30 is written here, and the later close must not write the 60 set in
  // between.
  form->SaveBeforeExit(); // the session ends first
  form->spnDistX->setValue(60);
  CloseWindow();
  EXPECT_EQ(Ini("Settings", "spnDistX"), "30");
}

TEST_F(MainForm, MaximisedWindowComesBackMaximisedOverItsNormalBounds) {
  OpenWindow();
  // This first round stores normal bounds in the file, which the maximised round below must leave
  // alone.
  form->move(200, 150);
  form->resize(640, 420);
  CloseWindow();
  OpenWindow();
  form->showMaximized();
  // Lets the window state change arrive before the form is asked for it and closed.
  QApplication::processEvents();
  ASSERT_TRUE(form->isMaximized());
  CloseWindow();
  EXPECT_EQ(Ini("WindowState", "Maximized"), "1");
  EXPECT_EQ(Ini("WindowState", "Left"), "200");
  EXPECT_EQ(Ini("WindowState", "Width"), "640");

  OpenWindow();
  // The maximised state is set by opening alone, before show is called.
  EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
  form->show();
  QApplication::processEvents();
  // Leaving the maximised state must bring back the saved 640 x 420, so the normal bounds have to
  // be restored underneath it.
  form->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(form->size(), QSize(640, 420));
}

TEST_F(MainForm, FirstStartShowsOnlyTheLicenseUntilTheUserAgrees) {
  OpenWindow(true);
  EXPECT_EQ(form->PageControl->currentWidget(), form->tabLicense);
  EXPECT_FALSE(TabShown(form->tabMain));
  EXPECT_FALSE(TabShown(form->tabSettings));
  EXPECT_FALSE(TabShown(form->tabAbout));
  EXPECT_TRUE(form->btnAgree->isDefault());
  form->btnAgree->click();
  EXPECT_TRUE(TabShown(form->tabMain));
  EXPECT_TRUE(TabShown(form->tabSettings));
  EXPECT_TRUE(TabShown(form->tabAbout));
  EXPECT_FALSE(TabShown(form->tabLicense));
  // Agreeing leads to the grid page, unlike an ordinary start with default settings, which opens
  // the settings page.
  EXPECT_EQ(form->PageControl->currentWidget(), form->tabMain);
}

TEST_F(MainForm, PaintOnDesktopUsesOnePixelLinesAndClearTakesThemAway) {
  OpenWindow();
  form->spnDistX->setValue(50);
  form->spnDistY->setValue(70);
  form->spnLineThick->setValue(5);
  form->show();
  form->btnPaintDesktop->click();
  TDesktopGrid* overlay = form->DesktopGrid();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), form->screen()->geometry());
  EXPECT_EQ(overlay->DistanceX(), 50);
  EXPECT_EQ(overlay->DistanceY(), 70);
  const QRegion lines = overlay->mask();
  // With distances 50 and 70 the second lines lie at 1 + 50 = 51 and 1 + 70 = 71. The other
  // coordinate, 30, falls between lines, so only one line can cover each point.
  EXPECT_TRUE(lines.contains(QPoint(51, 30)));
  EXPECT_FALSE(lines.contains(QPoint(50, 30)));
  EXPECT_FALSE(lines.contains(QPoint(52, 30)));
  EXPECT_TRUE(lines.contains(QPoint(30, 71)));
  EXPECT_FALSE(lines.contains(QPoint(30, 72)));
  form->Clear->click();
  EXPECT_FALSE(overlay->isVisible());
  // The tray's items and their shortcuts do the same.
  EXPECT_EQ(form->mnuPaintDesktop->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(form->mnuClear->shortcut(), QKeySequence("Ctrl+R"));
  form->mnuPaintDesktop->trigger();
  // The same overlay object is shown again: Clear hides it and does not delete it, so the pointer
  // taken above stays good.
  EXPECT_TRUE(overlay->isVisible());
  // Closing the window leaves no grid on the screen.
  form->close();
  // The window is closed without CloseWindow because that would also destroy the form, and the
  // overlay pointer could not be relied on afterwards.
  EXPECT_FALSE(overlay->isVisible());
}

TEST_F(MainForm, GridPageLetsTheScreenThroughBetweenTheLines) {
  OpenWindow();
  form->PageControl->setCurrentWidget(form->tabMain);
  form->show();
  QApplication::processEvents();
  // The mask is in the form's coordinates while the line positions are in the grid's, so each
  // point is shifted by the grid's origin. The events processed above let the layout settle first.
  const QPoint origin = form->CellGrid->mapTo(form.get(), QPoint(0, 0));
  const QRegion mask = form->mask();
  EXPECT_TRUE(mask.contains(origin + QPoint(1, 20)));   // a vertical line
  EXPECT_TRUE(mask.contains(origin + QPoint(20, 91)));  // a horizontal line
  EXPECT_FALSE(mask.contains(origin + QPoint(20, 20))); // inside a cell
  EXPECT_TRUE(mask.contains(QPoint(5, 5)));             // the tab bar stays
  // The other pages are whole.
  form->PageControl->setCurrentWidget(form->tabSettings);
  // An empty region from QWidget::mask means that no mask is set, so the whole window shows.
  EXPECT_TRUE(form->mask().isEmpty());
}

TEST_F(MainForm, StartAtLoginFollowsTheBox) {
  OpenWindow();
  const std::filesystem::path entry =
      foundation::TAppData::AutostartFile(foundation::TAppData::ExePath());
  form->chkAutoStartUp->click();
  // The entry must appear on the click itself, before the window closes and saves.
  EXPECT_TRUE(std::filesystem::exists(entry));
  CloseWindow();
  EXPECT_EQ(Ini("Settings", "chkAutoStartUp"), "1");
  OpenWindow();
  EXPECT_TRUE(form->chkAutoStartUp->isChecked());
  form->chkAutoStartUp->click();
  EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST_F(MainForm, CreateShortcutPutsGridTallyonOnTheDesktop) {
  OpenWindow();
  form->btnDesktopShortcut->click();
  const std::string entry =
      testing_support::ReadFileBytes(testing_support::TestHome() / "Desktop/Grid Tallyon.desktop");
  EXPECT_NE(entry.find("Name=Grid Tallyon"), std::string::npos) << entry;
  EXPECT_NE(entry.find(foundation::TAppData::ExePath()), std::string::npos) << entry;
}

TEST_F(MainForm, HintsFollowTheHelpChoice) {
  OpenWindow();
  form->show();
  form->chkViewStatBar->setChecked(true);
  EXPECT_TRUE(form->stsBar->isVisible());
  QWidget* target = form->btnPaintDesktop;
  auto askHint = [&] {
    // Sends the event that Qt raises when the mouse rests on a widget, so the test need not wait
    // for the tooltip delay.
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &event);
  };
  form->radHintsStatBar->setChecked(true);
  askHint();
  EXPECT_EQ(form->stsBar->currentMessage(),
            "This will paint the grid directly over your desktop and all your visible windows.");
  // Without this the first hint would still stand in the bar, and the check below would fail even
  // with hints off.
  form->stsBar->clearMessage();
  form->radHintsOff->setChecked(true);
  askHint();
  EXPECT_TRUE(form->stsBar->currentMessage().isEmpty());
}

TEST_F(MainForm, TrayExitClosesTheWindowAndSaves) {
  OpenWindow();
  form->show();
  form->spnDistY->setValue(44);
  form->mnuExit->trigger();
  EXPECT_FALSE(form->isVisible());
  // The form still exists here, so the value was written by closing and not by destroying it.
  EXPECT_EQ(Ini("Settings", "spnDistY"), "44");
}

TEST_F(MainForm, CaptionAndLinksComeFromTheMakersSettings) {
  testing_support::WriteTestFile(".config/Grid Tallyon/Grid Tallyon.ini",
                                 "[Links]\r\nWebSiteName=cellcount.example\r\n"
                                 "WebSite=https://cellcount.example/\r\n");
  OpenWindow();
  EXPECT_EQ(form->windowTitle(), "Grid Tallyon - cellcount.example");
  EXPECT_TRUE(form->lnkWebSite->isVisibleTo(form.get()));
  EXPECT_FALSE(form->lblContact->isVisibleTo(form.get()));
  CloseWindow();
  // Saving on close must keep the link entries that were in the file.
  EXPECT_EQ(Ini("Links", "WebSite"), "https://cellcount.example/");
}

TEST_F(MainForm, EveryTextOfEveryPageReads) {
  // Opened as a first run because the license tab is hidden otherwise. It has to be measured
  // before the click on btnAgree, which hides it.
  OpenWindow(true);
  form->show();
  int measured = 0;
  QString report;
  const auto measure = [&](QWidget* page) {
    form->PageControl->setCurrentWidget(page);
    // The new page must be laid out before the form is grabbed, or the picture and the text
    // positions would not match.
    QApplication::processEvents();
    const auto texts = testing_support::MeasureTexts(*page, *form, form->grab().toImage());
    measured += int(texts.size());
    report += testing_support::LowContrastReport(texts);
  };
  measure(form->tabLicense);
  form->btnAgree->click();
  form->chkViewStatBar->setChecked(true);
  for (QWidget* page : {form->tabSettings, form->tabAbout})
    measure(page);
  // Guards against an empty pass: if no texts were found, the report would be empty too.
  EXPECT_GT(measured, 15);
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}
