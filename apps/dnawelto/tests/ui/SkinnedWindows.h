#pragma once
// DnaWelto's windows as a user meets them, inside the main window, in each shipped skin: the
// readable-colours test measures their texts, the screenshots show them.
#include "apps/dnawelto/tests/ui/Jobs.h"
#include "apps/dnawelto/ui/FormToolIupac.h"
#include "apps/dnawelto/ui/FormToolRC.h"
#include "apps/dnawelto/ui/FormWelto.h"
#include "apps/dnawelto/ui/FrmAbout.h"
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/SeqViewers.h"
#include "apps/dnawelto/ui/Skins.h"
#include "apps/dnawelto/ui/WeltoMain.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ui/clRichLog.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dnawelto_testing {

using dnawelto::TFrmWelto;

inline std::filesystem::path ShippedSkins() {
  return std::filesystem::path(QUARN_SOURCE_DIR) / "apps/dnawelto/system/skins";
}

// The skins a user can choose; "" is the program's own look.
inline const std::vector<std::string>& SkinChoices() {
  static const std::vector<std::string> skins = {"", "Welto Light.qss", "Welto Dark.qss"};
  return skins;
}

inline QString SkinTitle(const std::string& Skin) {
  return Skin.empty() ? QString("default") : QString::fromStdString(Skin).section('.', 0, 0);
}

inline void ApplySkin(const std::string& Skin) {
  if (Skin.empty())
    dnawelto::SwitchToDefaultSkin();
  else
    dnawelto::LoadSkin(Skin, ShippedSkins().string());
}

// The program on a later start (its INI file exists), as the test's one application object.
class LaterStartApp {
public:
  LaterStartApp() {
    foundation::testing_hooks::ForgetAppDataConstructed();
    {
      foundation::TAppData probe(dnawelto::kWeltoAppName, dnawelto::kWeltoWindowClass);
      std::filesystem::create_directories(std::filesystem::path(probe.IniFile()).parent_path());
      if (!std::filesystem::exists(probe.IniFile()))
        std::ofstream(probe.IniFile()) << "[frmTasks]\n";
    }
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>(dnawelto::kWeltoAppName,
                                                 dnawelto::kWeltoWindowClass);
  }
  ~LaterStartApp() {
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }

private:
  std::unique_ptr<foundation::TAppData> app;
};

inline void Settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct RSkinnedWindow {
  QString Name;
  // Opens the window inside Main and returns it.
  std::function<QWidget*(TFrmWelto& Main)> Open;
};

// A project of a real forward/reverse pair, assembled once for the test.
inline std::string PairProject() {
  const std::filesystem::path project = testing_support::TestHome() / "Dmel_BBDCN941-10.WeltoProj";
  if (std::filesystem::exists(project)) return project.string();
  foundation::TRamLog log;
  assembly::TAsmJob job(&log);
  SetDefaultColours(job);
  std::vector<std::string> files;
  for (const char* read : {"Dmel_BBDCN941-10_1_F.ab1", "Dmel_BBDCN941-10_2_R.ab1"})
    files.push_back((testing_support::TestDataDir() / "sanger-pairs" / read).string());
  job.InputSamples = &files;
  job.ProjName = project.string();
  if (!job.StartAssembly(false) || !job.SaveToFile(job.ProjName)) return {};
  return project.string();
}

inline QWidget* Child(TFrmWelto& Main, const char* ClassName) {
  return Main.FindChildWindowByClass(ClassName);
}

inline const std::vector<RSkinnedWindow>& SkinnedWindows() {
  static const std::vector<RSkinnedWindow> windows = {
      {"task-chooser",
       [](TFrmWelto& Main) {
         dnawelto::ShowTasksWindow();
         return static_cast<QWidget*>(Main.Tasks());
       }},
      {"project-manager",
       [](TFrmWelto& Main) {
         Main.ProjMan()->ShowProjManager();
         return static_cast<QWidget*>(Main.ProjMan());
       }},
      {"gbk-converter",
       [](TFrmWelto& Main) {
         Main.ShowGbkConverter();
         return Child(Main, "TfrmGbkConv");
       }},
      {"dereplicator",
       [](TFrmWelto& Main) {
         Main.ShowDereplicator();
         return Child(Main, "TFrmDereplic");
       }},
      {"reverse-complement",
       [](TFrmWelto& Main) {
         Main.ShowReverseComplement();
         auto* tool = qobject_cast<dnawelto::TFrmRC*>(Child(Main, "TFrmRC"));
         if (tool) {
           tool->mmoInput->setPlainText("TTGAACTATTTATTTTAGTATTTGGAGCATGAGCTGGAATAGTAGGAACT");
           tool->btnRCClick();
         }
         return static_cast<QWidget*>(tool);
       }},
      {"iupac",
       [](TFrmWelto&) { return static_cast<QWidget*>(dnawelto::TFrmIUPAC::ShowIupacTable()); }},
      {"about", [](TFrmWelto&) { return dnawelto::ShowAboutBox(); }},
      // As a new one opens: its invitation to type shows.
      {"sequence-viewer", [](TFrmWelto&) { return dnawelto::NewSequenceWindow(); }},
      {"system-information",
       [](TFrmWelto& Main) {
         for (QAction* action : Main.mnuInfo->actions())
           if (action->text() == "System &information") action->trigger();
         return Child(Main, "TFrmUtil");
       }},
      {"assembly-window",
       [](TFrmWelto& Main) {
         Main.OpenFileInViewerMode(PairProject());
         return Child(Main, "TFrmGrid");
       }},
      {"batch-processing",
       [](TFrmWelto&) {
         auto* window = dnawelto::ShowNewMdiChild<dnawelto::TfrmBatchSeqProc>();
         // A run's lines in the colours they are logged and saved with.
         window->Log->AddInfo("Batch sequence cleaning: 2 files");
         window->Log->AddInfo("Dmel_BBDCN941-10_1_F.ab1 cleaned");
         window->Log->AddInfo("Done.");
         return static_cast<QWidget*>(window);
       }},
  };
  return windows;
}

// The main window after its start, at a size where the windows fit.
inline std::unique_ptr<TFrmWelto> StartedMainWindow() {
  auto main = std::make_unique<TFrmWelto>();
  main->resize(1200, 900);
  main->showNormal();
  main->LateInitialize();
  main->resize(1200, 900);
  main->ProjMan()->showMinimized();
  if (main->Tasks()) main->Tasks()->Frame()->hide();
  main->stsBar->showMessage("Ready");
  Settle();
  return main;
}

// The window's MDI frame, or the window itself when it has none.
inline QWidget* FrameOf(QWidget* Window) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(Window->parentWidget())) return frame;
  return Window;
}

// Shows Window alone in Main's area, at its place top left, and returns Main's picture.
inline QImage ShotAlone(TFrmWelto& Main, QWidget* Window) {
  QWidget* frame = FrameOf(Window);
  for (QMdiSubWindow* other : Main.MdiArea->subWindowList())
    if (other != frame) other->hide();
  frame->showNormal();
  frame->move(6, 6);
  frame->raise();
  Settle();
  return Main.grab().toImage();
}

// Closes a tool window; the chooser and the Project Manager only hide.
inline void Dismiss(TFrmWelto& Main, QWidget* Window) {
  if (Window == Main.Tasks() || Window == Main.ProjMan())
    FrameOf(Window)->hide();
  else
    Window->close();
  Settle();
}

} // namespace dnawelto_testing
