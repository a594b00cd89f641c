/*
 * Checks that window settings survive a trip through the application's INI file: control values,
 * window positions, colours, fonts and dates. The global AppName decides which file is used, and
 * object names become sections and keys, so both have to be set before anything is read or
 * written. Values that are missing or unreadable are expected to give the caller's default or to
 * leave the target alone. One test reads the raw file as well, to fix its layout.
 */
#include "foundation-legacy/ui/QuarnIniFile.h"

#include "foundation-legacy/FileRoutines.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QWidget>
#include <gtest/gtest.h>

using legacy::TQuarnIniFile;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;

namespace {

// A form with one control of each stored kind and a label that is not stored. The form is declared
// first because the other members take it as their parent while they are being initialized, and it
// deletes them at the end.
struct SettingsForm {
  QWidget form;
  QSpinBox* spnDelay = new QSpinBox(&form);
  QCheckBox* chkSave = new QCheckBox(&form);
  QRadioButton* radFast = new QRadioButton(&form);
  QLineEdit* edtEmail = new QLineEdit(&form);
  QPlainTextEdit* mmoNotes = new QPlainTextEdit(&form);
  QSplitter* splitter = new QSplitter(&form);
  QLabel* lblNotStored = new QLabel(&form);

  SettingsForm() {
    form.setObjectName("frmSettings");
    spnDelay->setObjectName("spnDelay");
    chkSave->setObjectName("chkSave");
    radFast->setObjectName("radFast");
    edtEmail->setObjectName("edtEmail");
    mmoNotes->setObjectName("mmoNotes");
    splitter->setObjectName("splitter");
    lblNotStored->setObjectName("lblNotStored");
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    splitter->resize(300, 100);
    spnDelay->setRange(0, 1000);
    // Without the third state the box could not hold PartiallyChecked, which is stored as 2.
    chkSave->setTristate(true);
  }
};

class LegacyIniFile : public ::testing::Test {
protected:
  // Set again for each test, because some tests change this global to provoke errors.
  void SetUp() override { legacy::AppName = "IniTester"; }
};

} // namespace

TEST_F(LegacyIniFile, AFormsControlsRoundTrip) {
  SettingsForm saved;
  saved.spnDelay->setValue(350);
  saved.chkSave->setCheckState(Qt::PartiallyChecked);
  saved.radFast->setChecked(true);
  saved.edtEmail->setText("user@example.org");
  saved.mmoNotes->setPlainText("two\nlines");
  saved.splitter->setSizes({120, 180});
  {
    // The inner scope ends the INI object before the file is read. Save is not called here, so the
    // values have to be on disk once the object is gone.
    TQuarnIniFile ini(&saved.form, true);
    EXPECT_EQ(ini.Section, "frmSettings");
    ini.WriteGroup(&saved.form);
  }
  const std::string text = ReadFileBytes(legacy::GetAppIniFileName(false));
  // The keys follow the order in which the controls were created, with Windows line ends.
  EXPECT_NE(text.find("[frmSettings]\r\nspnDelay=350\r\nchkSave=2\r\nradFast=1\r\n"
                      "edtEmail=user@example.org\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("lblNotStored"), std::string::npos);

  SettingsForm loaded;
  {
    TQuarnIniFile ini(&loaded.form, false);
    ini.ReadGroup(&loaded.form);
  }
  EXPECT_EQ(loaded.spnDelay->value(), 350);
  EXPECT_EQ(loaded.chkSave->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(loaded.radFast->isChecked());
  EXPECT_EQ(loaded.edtEmail->text(), "user@example.org");
  EXPECT_EQ(loaded.mmoNotes->toPlainText(), "two lines"); // one INI line
  // Compared with the saved form rather than with 120, since the splitter may adjust the sizes it
  // is given.
  EXPECT_EQ(loaded.splitter->sizes().front(), saved.splitter->sizes().front());
  EXPECT_LT(loaded.splitter->sizes().front(), loaded.splitter->sizes().back());

  QListWidget list(&loaded.form);
  list.setObjectName("lstItems");
  TQuarnIniFile ini(&loaded.form, false);
  // A kind of control without a storage rule is an error that names its class, for writing as for
  // reading.
  EXPECT_EQ(MessageOf([&] { ini.WriteControl(&list); }), "Unsupported control: QListWidget");
  EXPECT_EQ(MessageOf([&] { ini.ReadControl(&list); }), "Unsupported control: QListWidget");
}

TEST_F(LegacyIniFile, FormPosition) {
  QWidget form;
  form.setObjectName("frmMain");
  TQuarnIniFile ini(&form, true);
  // A width alone is not enough: "Top" is the key that decides whether a stored position exists.
  ini.WriteInteger("frmMain", "Width", 640);
  form.setGeometry(10, 20, 300, 200);
  ini.ReadFormPos(&form); // no "Top": nothing changes
  EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200));
  ini.WriteFormPos(&form);
  EXPECT_EQ(ini.ReadInteger("frmMain", "WindowState", -1), 0);
  EXPECT_EQ(ini.ReadInteger("frmMain", "Left", -1), 10);
  EXPECT_EQ(ini.ReadInteger("frmMain", "Top", -1), 20);
  EXPECT_EQ(ini.ReadInteger("frmMain", "Width", -1), 300);
  // Moves the form away, so that the stored geometry has to come from the file.
  form.setGeometry(0, 0, 50, 50);
  ini.ReadFormPos(&form);
  EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200));

  // The state goes with the window, which is read and saved while it is hidden.
  ini.WriteInteger("frmMain", "WindowState", 2);
  ini.ReadFormPos(&form);
  EXPECT_TRUE(form.isMaximized());
  EXPECT_FALSE(form.isVisible());
  // Writing stores the maximized state and then takes the hidden form back to normal, still
  // without showing it.
  ini.WriteFormPos(&form);
  EXPECT_EQ(ini.ReadInteger("frmMain", "WindowState", -1), 2);
  EXPECT_FALSE(form.isMaximized());
  EXPECT_FALSE(form.isVisible());
  ini.WriteInteger("frmMain", "WindowState", 0);
  form.setWindowState(Qt::WindowMinimized);
  // A stored state of 0 also brings a minimized window back to normal.
  ini.ReadFormPos(&form);
  EXPECT_EQ(form.windowState(), Qt::WindowNoState);
}

TEST_F(LegacyIniFile, ColoursFontsAndDates) {
  QWidget form;
  form.setObjectName("frmColors");
  TQuarnIniFile ini(&form, true);
  ini.WriteColor("Grid", "Back", 0x0000FF);
  // The lowest byte is red, so 0x0000FF is red, and a colour with a known name is stored by that
  // name.
  EXPECT_EQ(ini.ReadString("Grid", "Back", ""), "clRed");
  EXPECT_EQ(ini.ReadColor("Grid", "Back", 0), 0x0000FFu);
  ini.WriteString("Grid", "Edited", "reddish");
  // Text that is no colour gives the default, just as a missing key does.
  EXPECT_EQ(ini.ReadColor("Grid", "Edited", 0x123456), 0x123456u);
  EXPECT_EQ(ini.ReadColor("Grid", "Missing", 0x00FF00), 0x00FF00u);

  QFont font("DejaVu Sans", 11);
  font.setBold(true);
  font.setUnderline(true);
  QFont untouched("Serif", 5);
  foundation::TColor color = 7;
  // A missing font is reported by the result, and the caller's font keeps its size of 5.
  EXPECT_FALSE(ini.ReadFont("Grid", "Font", untouched, color));
  EXPECT_EQ(untouched.pointSize(), 5);
  ini.WriteFont("Grid", "Font", font, 0x0000FF);
  // The styles are packed into one number; bold and underline together give 5.
  EXPECT_EQ(ini.ReadInteger("Grid", "FontStyle", -1), 5);
  QFont read;
  ASSERT_TRUE(ini.ReadFont("Grid", "Font", read, color));
  EXPECT_EQ(read.family(), "DejaVu Sans");
  EXPECT_EQ(read.pointSize(), 11);
  EXPECT_TRUE(read.bold());
  EXPECT_TRUE(read.underline());
  EXPECT_EQ(color, 0x0000FFu);

  // February has no 30th, so this text gives the default. The 29th exists in 2024, a leap year,
  // and comes back unchanged after being read and written.
  ini.WriteString("Run", "Bad", "2024-02-30");
  ini.WriteString("Run", "Leap", "2024-02-29");
  EXPECT_EQ(ini.ReadDateU("Run", "Bad", 1.0), 1.0);
  EXPECT_EQ(ini.ReadDateU("Run", "Missing", 2.0), 2.0);
  const double leap = ini.ReadDateU("Run", "Leap", 0);
  ini.WriteDateU("Run", "Copy", leap);
  EXPECT_EQ(ini.ReadString("Run", "Copy", ""), "2024-02-29");
}

TEST_F(LegacyIniFile, AppNameMustBeAName) {
  QWidget form;
  form.setObjectName("frm");
  legacy::AppName = "a/b";
  EXPECT_EQ(MessageOf([&] { TQuarnIniFile ini(&form, false); }),
            "INIFile error. The parameter cannot be a full path!");
  legacy::AppName = "";
  // An empty name fails an assertion, unlike a name with a path separator, which is reported with
  // a message of its own.
  EXPECT_THROW(TQuarnIniFile ini(&form, false), platform::EAssertionFailed);
}

TEST_F(LegacyIniFile, ASectionOfItsOwnAndAControlsPlace) {
  {
    const auto ini = TQuarnIniFile::CreateW("Viewer");
    EXPECT_EQ(ini->Section, "Viewer");
    // Calls without a section name use the object's own section. The calls below that name
    // "frmViewer" write to that section instead.
    ini->WriteInteger("Zoom", 3);
    ini->WriteString("Last", "x.clstr");
    ini->WriteBool("Grid", true);
    ini->WriteInteger("frmViewer", "Top", 40);
    ini->WriteInteger("frmViewer", "Left", 30);
    ini->WriteInteger("frmViewer", "Width", 700);
    ini->WriteInteger("frmViewer", "Height", 520);
    // Saved explicitly, with the result checked, before the file is opened for reading.
    ASSERT_TRUE(ini->Save());
  }
  const auto ini = TQuarnIniFile::CreateR("Viewer");
  EXPECT_TRUE(ini->ValueExists("Zoom"));
  EXPECT_EQ(ini->ReadInteger("Zoom", 0), 3);
  EXPECT_EQ(ini->ReadString("Last", ""), "x.clstr");
  EXPECT_TRUE(ini->ReadBool("Grid", false));
  // Naming the section gives the same value as leaving it out.
  EXPECT_EQ(ini->ReadInteger("Viewer", "Zoom", 0), 3);

  QWidget viewer;
  viewer.setObjectName("frmViewer");
  // The widget's object name picks the section; Left 30 and Top 40 become the corner of the
  // rectangle.
  ini->ReadCtrlPos(&viewer);
  EXPECT_EQ(viewer.geometry(), QRect(30, 40, 700, 520));
  QWidget other; // no "Top" in its section: left alone
  other.setObjectName("frmOther");
  other.setGeometry(1, 2, 300, 200);
  ini->ReadCtrlPos(&other);
  EXPECT_EQ(other.geometry(), QRect(1, 2, 300, 200));

  legacy::AppName = "";
  // CreateR and CreateW check AppName themselves, with wordings that differ from the
  // constructor's. A backslash counts as a path separator here too.
  EXPECT_EQ(MessageOf([] { TQuarnIniFile::CreateR("S"); }), "AppName is empty!");
  legacy::AppName = "a\\b";
  EXPECT_EQ(MessageOf([] { TQuarnIniFile::CreateW("S"); }), "\"AppName\" cannot be a full path!");
}
