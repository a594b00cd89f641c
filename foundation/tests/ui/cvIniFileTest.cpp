/*
 * Checks that form and control state survives a trip through the program's INI file. A form's
 * object name is the section and each control's object name is the key, so the names set here
 * decide where values land. The first tests save, alter and reload library controls, and see an
 * unsupported one refused. The last starts from a prepared file, lets the application object build
 * its log window from it, and reads back what destroying that object wrote.
 */
#include "foundation/ui/cvIniFile.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/FormLog.h"
#include "foundation/ui/FormLogAppData.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/clRichLogTrack.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvFloatSpinEdit.h"
#include "foundation/ui/cvPathEdit.h"
#include "foundation/ui/cvSpinEdit.h"
#include "foundation/ui/cvSpinEditDelayed.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace foundation;
namespace fs = std::filesystem;

namespace {

// The name must be set, because the control's value is stored under it. The parent owns the
// widget, so callers don't delete it.
template <class T> T* Add(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

// Gives each test its own application object, which supplies the INI path. The hook is called
// before construction and again after destruction, since a second object is otherwise refused.
class LibraryControlStorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<TAppData>("ExProgram", "ExProgram.Class");
    AppInitializing = false;
  }
  void TearDown() override {
    app.reset();
    testing_hooks::ForgetAppDataConstructed();
  }
  std::unique_ptr<TAppData> app;
};

// The log window's place and controls come back through the application object.
class AppDataExTest : public ::testing::Test {
protected:
  void SetUp() override { testing_hooks::ForgetAppDataConstructed(); }
  void TearDown() override {
    // Covers a test that stops early with the object still alive. After a normal end the pointer
    // is already null and the delete does nothing.
    delete AppData;
    AppData = nullptr;
    testing_hooks::ForgetAppDataConstructed();
  }
};

} // namespace

TEST_F(LibraryControlStorageTest, LibraryControlsRoundTrip) {
  const fs::path folder = testing_support::TestHome() / "reads";
  testing_support::WriteTestFile("reads/one.ab1", "x");
  testing_support::WriteTestFile("reads/two.ab1", "x");

  QWidget form;
  form.setObjectName("frmEx");
  auto* real = Add<TFloatSpinEdit>(&form, "spnQuality");
  auto* split = Add<TQuarnSpinEditSplit>(&form, "spnTrim");
  auto* path = Add<TQuarnPathEdit>(&form, "pathOutput");
  auto* files = Add<TQuarnFileList>(&form, "lstReads");
  auto* delayed = Add<TQuarnSpinEditD>(&form, "spnDelay");
  auto* track = Add<TRichLogTrckbr>(&form, "trkVerbosity");
  // The log is attached before any level is set, as the bar shows the user a message when it has
  // none.
  track->SetLog(Add<TRichLog>(&form, "memLog"));
  // The list needs its folder first; SelectItem then picks from the files found there by bare
  // name.
  files->SetDirectory(folder.string());

  real->SetValue(2.5);
  split->SetValue(7);
  path->SetPath(folder.string());
  files->SelectItem("two.ab1");
  delayed->setValue(9);
  track->SetVerbosity(lvWarnings);
  SaveFormToIni(&form, false);
  {
    platform::IniFile ini(app->IniFile());
    EXPECT_EQ(ini.ReadString("frmEx", "spnQuality", ""), "2.5");
    // The list stores the full path of the selected file, although SelectItem and SelectedItem use
    // the bare name.
    EXPECT_EQ(ini.ReadString("frmEx", "lstReads", ""), (folder / "two.ab1").string());
    // The path control adds a trailing slash, so the stored text is one character longer than what
    // was passed in.
    EXPECT_EQ(ini.ReadString("frmEx", "pathOutput", ""), folder.string() + "/");
  }

  // Moves each control off its saved value, so that the checks after loading can pass only if the
  // load really restored it.
  real->SetValue(0);
  split->SetValue(0);
  path->SetPath("/");
  files->SelectItem("one.ab1");
  delayed->setValue(0);
  track->SetVerbosity(lvVerbose);
  int delayedReports = 0;
  delayed->OnChanged = [&](QObject*) { ++delayedReports; };
  LoadFormFromIni(&form, false);
  EXPECT_EQ(real->Value(), 2.5);
  EXPECT_EQ(split->Value(), 7);
  EXPECT_EQ(path->Path(), folder.string() + "/");
  EXPECT_EQ(files->SelectedItem(), "two.ab1");
  EXPECT_EQ(delayed->Value(), 9);
  EXPECT_FALSE(delayed->Waiting()); // the loaded value is no change to report
  EXPECT_EQ(track->Verbosity(), lvWarnings);

  // A remembered file that was deleted leaves the selection as it is.
  fs::remove(folder / "two.ab1");
  // Reads the folder again so that the deleted file leaves the list, then selects the remaining
  // one. The INI file still names two.ab1.
  files->Update();
  files->SelectItem("one.ab1");
  LoadFormFromIni(&form, false);
  EXPECT_EQ(files->SelectedItem(), "one.ab1");
}

TEST_F(LibraryControlStorageTest, UnsupportedControlRaises) {
  QWidget form;
  form.setObjectName("frmEx");
  auto* button = Add<QPushButton>(&form, "btnGo");
  TQuarnIniFileEx ini("frmEx");
  EXPECT_FALSE(ini.IsSupported(button));
  try {
    // Writing a control of an unknown kind throws instead of skipping it silently. The message
    // gives the class name and then the object name, to help find the control.
    ini.WriteComp(button);
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Unsupported control: QPushButton, btnGo");
  }
}

TEST_F(AppDataExTest, CreatesTheLogWindowAndRestoresItsPlace) {
  {
    // Written before the application object exists, as an earlier run would have left it.
    const fs::path ini = fs::path(std::getenv("XDG_CONFIG_HOME")) / "LogProgram" / "LogProgram.ini";
    fs::create_directories(ini.parent_path());
    platform::IniFile file(ini);
    file.WriteInteger("frmLog", "Left", 44);
    file.WriteInteger("frmLog", "Top", 55);
    file.WriteInteger("frmLog", "chkAutoOpen", 0);
  }
  // Constructing the object also creates the log window and loads its state, so the file above has
  // to be complete by now. The global pointer owns the object.
  AppData = new TAppDataEx("LogProgram", "LogProgram.Class");
  ASSERT_NE(LogWindow(), nullptr);
  EXPECT_EQ(LogWindow()->pos(), QPoint(44, 55));
  EXPECT_FALSE(LogWindow()->chkAutoOpen->isChecked());
  // Only one application object may exist at a time; the second constructor throws and leaves the
  // first in use.
  EXPECT_THROW(TAppDataEx("Again", "Again.Class"), std::runtime_error);

  // Once started, closing the program keeps the window's place.
  AppInitializing = false;
  LogWindow()->move(66, 77);
  // Deleting the object saves the window's position and destroys the window. The pointer is
  // cleared at once, or TearDown would delete it a second time.
  delete AppData;
  AppData = nullptr;
  EXPECT_EQ(LogWindow(), nullptr);
  testing_hooks::ForgetAppDataConstructed();
  // Built under the same program name only to learn the path of the INI file; the hook call above
  // makes this second construction possible.
  TAppData probe("LogProgram", "LogProgram.Class");
  platform::IniFile ini(probe.IniFile());
  EXPECT_EQ(ini.ReadInteger("frmLog", "Left", 0), 66);
  EXPECT_EQ(ini.ReadInteger("frmLog", "Top", 0), 77);
}
