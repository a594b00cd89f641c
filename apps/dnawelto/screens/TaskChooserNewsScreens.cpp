// Screenshots of the task chooser inside an MDI area and of the news window with news, without
// an address and after a failed check (build/screens/*.png).
#include "apps/dnawelto/ui/FrmTaskChooser.h"

#include "apps/dnawelto/tests/ui/AppDataFixture.h"
#include "apps/dnawelto/ui/FrmUpdater.h"
#include "apps/dnawelto/ui/ciUpdater.h"

#include "foundation/ccAppData.h"
#include "platform/testing/Screens.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace dnawelto {
namespace {

using testing_support::SaveScreen;

class TaskChooserNewsScreens : public ::testing::Test {
protected:
  dnawelto_testing::ScopedAppData app;
};

TEST_F(TaskChooserNewsScreens, TaskChooser) {
  TFrmTaskChooser form;
  form.lblPrice->setText("Price starts at $69");
  // The entries cover three forms: a folder with a trailing slash, a single read and a project
  // file.
  form.SetRecentItems({"/home/ana/runs/plate 7/", "/home/ana/runs/plate 7/A01_F.ab1",
                       "/home/ana/projects/COI barcode.WeltoProj"});
  SaveScreen(form, "task-chooser");
  form.ShowInfoCenter(false);
  SaveScreen(form, "task-chooser-no-info-center");
}

TEST_F(TaskChooserNewsScreens, TaskChooserInTheMainArea) {
  QMdiArea area;
  area.setBackground(QColor(0x30, 0x38, 0x63));
  // Allocated on the heap because the sub-window takes ownership of the form and deletes it along
  // with the area.
  auto* form = new TFrmTaskChooser;
  form->lblPrice->setText("Price starts at $69");
  QMdiSubWindow* sub = area.addSubWindow(form, Qt::FramelessWindowHint);
  area.resize(1000, 760);
  area.show();
  sub->show();
  // Pushes the sub-window partly out of the left edge, so that FixCentration has a wrong position
  // to correct. The area already has its final size at this point.
  sub->move(-300, 40);
  form->FixCentration();
  SaveScreen(area, "task-chooser-mdi", 1000, 760);
}

TEST_F(TaskChooserNewsScreens, NewsWindow) {
  TUpdater updater("https://news.example.org/OnlineNews.bin");
  updater.ProgramVersion = "14.9.0";
  updater.URLDownload = "https://example.org/download";
  updater.URLRelHistory = "https://example.org/history";
  updater.NewsRec.NewsID = 5;
  // As version numbers 14.10.0 is newer than 14.9.0, although as plain text it would sort before
  // it.
  updater.NewsRec.AppVersion = "14.10.0";
  updater.NewsRec.CriticalUpd = true;
  updater.NewsRec.NewsHeadline = "Version 14.10 is out";
  // The line break and the bold tags let the picture show how the window treats markup in a news
  // body.
  updater.NewsRec.NewsBody = "Faster assembly of large read sets.\r\nNew: <b>plain text</b> only.";
  {
    // The inner block ends this window before the same updater is switched to its failed state
    // below.
    TFrmUpdater window(updater, false);
    window.HasNews();
    SaveScreen(window, "news-window", 520, 400);
    window.Pages->setCurrentIndex(1);
    SaveScreen(window, "news-window-settings", 520, 400);
  }
  // The error flag is set and the old news cleared before the second window is built on the
  // updater.
  updater.ConnectionError = true;
  updater.NewsRec.Clear();
  TFrmUpdater failed(updater, false);
  failed.ConnectError();
  SaveScreen(failed, "news-window-connection-error", 520, 400);
}

TEST_F(TaskChooserNewsScreens, NewsWindowWithoutAddress) {
  TUpdater updater("");
  updater.ProgramVersion = "14.9.0";
  // Neither HasNews nor ConnectError is called, so the picture shows the window as its constructor
  // leaves it.
  TFrmUpdater window(updater, true);
  SaveScreen(window, "news-window-no-address", 520, 400);
}

} // namespace
} // namespace dnawelto
