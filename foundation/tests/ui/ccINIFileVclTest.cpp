/*
 * Tests how forms are stored in an INI file and read back: controls, bounds, window state and
 * font. A form's object name is the section and a control's object name is the key, so a second
 * widget with the same names can load what the first one saved. The fixture builds a TAppData for
 * each test, and that object supplies the path of the file. Round-trip tests change the controls
 * between saving and loading, since otherwise a load that did nothing would pass as well.
 */
#include "foundation/ui/ccINIFileVcl.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/cvFloatSpinEdit.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace foundation;

namespace {

class FormStorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<TAppData>("FormsProgram", "FormsProgram.Class");
    // While this flag is set, a closing main window stores nothing, so it has to be off for the
    // ordinary tests.
    AppInitializing = false;
  }
  void TearDown() override {
    // The test's window is already destroyed at this point, and the global pointer to it must not
    // reach the next test.
    SetMainForm(nullptr);
    app.reset();
    testing_hooks::ForgetAppDataConstructed();
  }
  // The raw text lets a test check line ends and section headers, or that nothing in the file has
  // changed.
  std::string IniText() const { return testing_support::ReadFileBytes(app->IniFile()); }
  std::unique_ptr<TAppData> app;
};

// The name is set right away because storage uses it as the key and raises for a control without
// one. The parent owns the widget, so callers do not delete it.
template <class T> T* Add(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

// A window that stores itself when it closes, as the program's windows do.
class ClosingForm : public QWidget {
public:
  ClosingForm() { setObjectName("frmMain"); }

protected:
  void closeEvent(QCloseEvent* event) override {
    SaveFormToIniVcl(this, false);
    QWidget::closeEvent(event);
  }
};

// A window inside an MDI area that stores itself when it goes, as the program's windows do.
class SavingChild : public QWidget {
public:
  SavingChild() {
    setObjectName("frmChild");
    Add<QCheckBox>(this, "chkKeep")->setChecked(true);
  }
  // The check box is still alive here, because Qt deletes child widgets only in the base class
  // destructor, which runs after this body.
  ~SavingChild() override { SaveFormToIniVcl(this, false); }
};

} // namespace

TEST_F(FormStorageTest, MdiChildWindowsAreFormsOfTheirOwn) {
  auto main = std::make_unique<QMainWindow>();
  main->setObjectName("frmMain");
  auto* area = new QMdiArea(main.get());
  area->setObjectName("MdiArea");
  main->setCentralWidget(area);
  Add<QCheckBox>(main.get(), "chkMain");
  // The area wraps the child in a frame window, and both bear the name frmChild. The frame belongs
  // to the main window's tree and dies with it.
  QMdiSubWindow* frame = area->addSubWindow(new SavingChild);
  frame->setObjectName("frmChild");
  frame->show();
  // The main window does not store its children's controls, nor their frames' inner actions.
  EXPECT_NO_THROW(SaveFormToIniVcl(main.get(), false));
  platform::IniFile ini(app->IniFile());
  EXPECT_EQ(ini.ReadString("frmMain", "chkMain", "?"), "0");
  // Getting the default "?" back means that the key is not in the main window's section.
  EXPECT_EQ(ini.ReadString("frmMain", "chkKeep", "?"), "?");
  // The child stores under its own name, also while its frame is being destroyed.
  main.reset();
  EXPECT_EQ(platform::IniFile(app->IniFile()).ReadString("frmChild", "chkKeep", "?"), "1");
}

TEST_F(FormStorageTest, GrayedCheckBoxIsStoredAsTwoUnderItsFormAndReadBack) {
  QWidget form;
  form.setObjectName("frmOptions");
  auto* box = Add<QCheckBox>(&form, "chkMixed");
  box->setTristate(true);
  box->setCheckState(Qt::PartiallyChecked);
  SaveFormToIniVcl(&form, false);
  // The file has Windows line ends on this platform too.
  EXPECT_NE(IniText().find("[frmOptions]\r\n"), std::string::npos);
  // The stored numbers are 0 for unchecked, 1 for checked and 2 for grayed. Qt's own enum has 1
  // for partially checked and 2 for checked, so the state must not be written as a plain cast.
  EXPECT_EQ(platform::IniFile(app->IniFile()).ReadString("frmOptions", "chkMixed", ""), "2");
  box->setCheckState(Qt::Checked);
  SaveFormToIniVcl(&form, false);
  EXPECT_EQ(platform::IniFile(app->IniFile()).ReadString("frmOptions", "chkMixed", ""), "1");
  box->setCheckState(Qt::PartiallyChecked);
  SaveFormToIniVcl(&form, false);

  // Unchecked is neither of the stored states, so only the load can bring the grayed state back.
  box->setCheckState(Qt::Unchecked);
  LoadFormFromIniVcl(&form, false);
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
}

TEST_F(FormStorageTest, FormBoundsAndStateRoundTrip) {
  QWidget form;
  form.setObjectName("frmBounds");
  form.move(30, 40);
  form.resize(320, 210);
  SaveFormToIniVcl(&form, true);
  {
    platform::IniFile ini(app->IniFile());
    EXPECT_EQ(ini.ReadInteger("frmBounds", "Left", -1), 30);
    EXPECT_EQ(ini.ReadInteger("frmBounds", "Top", -1), 40);
    EXPECT_EQ(ini.ReadInteger("frmBounds", "Width", -1), 320);
    EXPECT_EQ(ini.ReadInteger("frmBounds", "Height", -1), 210);
    EXPECT_EQ(ini.ReadInteger("frmBounds", "WindowState", -1), 0);
  }
  // Moves and shrinks the form first, so that matching bounds can only come from the file.
  form.move(5, 6);
  form.resize(100, 100);
  LoadFormFromIniVcl(&form, true);
  EXPECT_EQ(form.pos(), QPoint(30, 40));
  EXPECT_EQ(form.size(), QSize(320, 210));

  form.setWindowState(Qt::WindowMaximized);
  SaveFormToIniVcl(&form, true);
  // Saving has a side effect: it takes the window out of the maximized state. The load below reads
  // the stored state and maximizes it again.
  EXPECT_FALSE(form.isMaximized()); // stored from the normal state
  LoadFormFromIniVcl(&form, true);
  EXPECT_TRUE(form.isMaximized());
}

TEST_F(FormStorageTest, UnstoredFormIsCentredAndFixedSizeFormKeepsItsSize) {
  QWidget form;
  form.setObjectName("frmFresh");
  form.resize(200, 100);
  LoadFormFromIniVcl(&form, true);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centred on the full screen geometry, without taking off task bars as availableGeometry would.
  EXPECT_EQ(form.pos(), QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));

  {
    // The block ends the IniFile before the form loads, so the values are in the file by then.
    platform::IniFile ini(app->IniFile());
    ini.WriteInteger("frmFixed", "Width", 999);
    ini.WriteInteger("frmFixed", "Height", 999);
  }
  QWidget fixed;
  fixed.setObjectName("frmFixed");
  fixed.setFixedSize(150, 80);
  LoadFormFromIniVcl(&fixed, true);
  // The stored 999 by 999 is ignored, because a form of fixed size must keep the size it was
  // designed with.
  EXPECT_EQ(fixed.size(), QSize(150, 80));
}

TEST_F(FormStorageTest, FormFontIsStoredUnderSixKeys) {
  QWidget form;
  form.setObjectName("frmFont");
  QFont font = form.font();
  font.setPointSize(13);
  font.setBold(true);
  font.setItalic(true);
  form.setFont(font);
  SaveFormToIniVcl(&form, true);
  {
    platform::IniFile ini(app->IniFile());
    for (const char* key : {"FormFont", "FormFontName", "FormFontCharSet", "FormFontColor",
                            "FormFontSize", "FormFontStyle"})
      EXPECT_TRUE(ini.ValueExists("frmFont", key)) << key;
    EXPECT_EQ(ini.ReadString("frmFont", "FormFont", "x"), "");
    EXPECT_EQ(ini.ReadInteger("frmFont", "FormFontSize", 0), 13);
    // The style is one number with a bit for each attribute, so bold and italic are joined with an
    // or.
    EXPECT_EQ(ini.ReadInteger("frmFont", "FormFontStyle", 0), fsBold | fsItalic);
    // A text colour that nobody changed is stored by its system name and not as a number.
    EXPECT_EQ(ini.ReadString("frmFont", "FormFontColor", ""), "clWindowText");
  }
  QWidget other;
  // The same object name leads to the same section, so this new form receives the other one's
  // font.
  other.setObjectName("frmFont");
  LoadFormFromIniVcl(&other, true);
  EXPECT_EQ(other.font().pointSize(), 13);
  EXPECT_TRUE(other.font().bold());
  EXPECT_TRUE(other.font().italic());
}

TEST_F(FormStorageTest, ASkinsTextColourIsNeitherStoredNorBroughtBackOnALightForm) {
  {
    // A dark style sheet gives the form light text: that colour is the skin's.
    qApp->setStyleSheet("QWidget { background-color: #2b2d31; color: #e3e5e8; }");
    QWidget form;
    form.setObjectName("frmSkinned");
    // A style sheet reaches the palette only when the widget is polished, and this form is never
    // shown, so polishing is forced.
    form.ensurePolished();
    ASSERT_EQ(form.palette().color(QPalette::WindowText), QColor("#e3e5e8"));
    SaveFormToIniVcl(&form, true);
    // The sheet applies to the whole application, so it is taken off before the forms further down
    // are made.
    qApp->setStyleSheet(QString());
    platform::IniFile ini(app->IniFile());
    EXPECT_EQ(ini.ReadString("frmSkinned", "FormFontColor", ""), "clWindowText");
  }
  // A light text colour stored by an older version does not come back on a light form; a
  // readable one does.
  const QColor plain = QWidget().palette().color(QPalette::WindowText);
  // The stored text has blue before green before red: $00E8E5E3 is the skin's #e3e5e8, too light
  // for a light form, and $00800000 is a dark blue that can be read there.
  for (const auto& [stored, kept] : {std::pair{"$00E8E5E3", false}, {"$00800000", true}}) {
    {
      platform::IniFile ini(app->IniFile());
      ini.WriteString("frmOld", "FormFontName", "Liberation Sans");
      ini.WriteString("frmOld", "FormFontColor", stored);
    }
    QWidget form;
    form.setObjectName("frmOld");
    LoadFormFromIniVcl(&form, true);
    EXPECT_EQ(form.palette().color(QPalette::WindowText) != plain, kept) << stored;
  }
}

TEST_F(FormStorageTest, MainWindowClosingWhileInitializingLeavesTheFileAlone) {
  {
    // Gives the section known values that a wrong save would overwrite. The section has the name
    // of the ClosingForm below.
    TQuarnIniFile ini("frmMain");
    ini.Write("Top", 77);
    ini.Write("LastUsedFolder", "/data/");
  }
  const std::string before = IniText();
  ClosingForm form;
  SetMainForm(&form);
  form.move(300, 300);
  form.show();
  // Closing now must not write, because the window may not have loaded its stored values yet and
  // would replace them with defaults.
  AppInitializing = true;
  form.close();
  EXPECT_EQ(IniText(), before);

  AppInitializing = false;
  // The folder belongs to the application and not to a control, yet closing the main window stores
  // it in the same section.
  app->SetLastUsedFolder("/work/samples/");
  form.show();
  form.close();
  platform::IniFile ini(app->IniFile());
  // 300 replaces the 77 from above, so the second close did write.
  EXPECT_EQ(ini.ReadInteger("frmMain", "Top", 0), 300);
  EXPECT_EQ(ini.ReadString("frmMain", "LastUsedFolder", ""), "/work/samples/");
}

TEST_F(FormStorageTest, ControlsOfPagesFramesAndMenusRoundTrip) {
  QWidget form;
  form.setObjectName("frmAll");
  auto* tabs = Add<QTabWidget>(&form, "pgcMain");
  auto* page1 = new QWidget;
  auto* page2 = new QWidget;
  tabs->addTab(page1, "One");
  tabs->addTab(page2, "Two");
  auto* edit = Add<QLineEdit>(page2, "edtName");
  auto* spin = Add<QSpinBox>(page2, "spnCount");
  auto* combo = Add<QComboBox>(page1, "cmbKind");
  combo->addItems({"a", "b", "c"});
  auto* slider = Add<QSlider>(page1, "trkLevel");
  // An action is no widget, but it has an object name and is stored under it like a control.
  auto* action = Add<QAction>(&form, "actWrap");
  action->setCheckable(true);
  auto* group = Add<TRadioGroup>(&form, "rdgMode");
  group->SetItems({"x", "y", "z"});
  auto* toggle = Add<TToggleSwitch>(&form, "tglOn");
  auto* hotKey = Add<THotKey>(&form, "hkRun");
  auto* radio = Add<QRadioButton>(&form, "radFast");
  // A frame is a section of its own: the edit box inside it is stored under frameInput and not
  // under frmAll.
  auto* frame = Add<TFrame>(&form, "frameInput");
  auto* inFrame = Add<QLineEdit>(frame, "edtInFrame");
  auto* splitter = Add<QSplitter>(&form, "splMain");
  splitter->addWidget(new QWidget);
  splitter->addWidget(new QWidget);
  splitter->resize(300, 100);
  splitter->setSizes({120, 180});

  tabs->setCurrentIndex(1);
  edit->setText("Contig 1");
  spin->setValue(12);
  combo->setCurrentIndex(2);
  slider->setValue(33);
  action->setChecked(true);
  group->SetItemIndex(1);
  toggle->SetOn(true);
  // Modifier and key are packed into one integer, the form in which the control takes and returns
  // a hot key.
  hotKey->SetHotKey(QKeyCombination(Qt::ControlModifier, Qt::Key_F5).toCombined());
  radio->setChecked(true);
  inFrame->setText("framed");
  // Read back and not assumed to be 120, because the handle between the panes takes some of the
  // 300 pixels.
  const int splitAt = splitter->sizes().first();
  SaveFormToIniVcl(&form, false);

  {
    platform::IniFile ini(app->IniFile());
    EXPECT_EQ(ini.ReadString("frameInput", "edtInFrame", ""), "framed");
    EXPECT_FALSE(ini.ValueExists("frmAll", "edtInFrame"));
    EXPECT_EQ(ini.ReadInteger("frmAll", "splMain", 0), splitAt);
  }

  // Every control is moved away from its saved value, so each check further down depends on the
  // load.
  tabs->setCurrentIndex(0);
  edit->clear();
  spin->setValue(0);
  combo->setCurrentIndex(0);
  slider->setValue(0);
  action->setChecked(false);
  group->SetItemIndex(-1);
  toggle->SetOn(false);
  hotKey->SetHotKey(0);
  radio->setChecked(false);
  inFrame->clear();
  splitter->setSizes({200, 100});
  LoadFormFromIniVcl(&form, false);

  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(edit->text(), "Contig 1");
  EXPECT_EQ(spin->value(), 12);
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(slider->value(), 33);
  EXPECT_TRUE(action->isChecked());
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(hotKey->HotKey(), QKeyCombination(Qt::ControlModifier, Qt::Key_F5).toCombined());
  EXPECT_TRUE(radio->isChecked());
  EXPECT_EQ(inFrame->text(), "framed");
  EXPECT_EQ(splitter->sizes().first(), splitAt);
}

TEST_F(FormStorageTest, MissingKeysLeaveControlsAsTheyAre) {
  QWidget form;
  form.setObjectName("frmUntouched");
  auto* edit = Add<QLineEdit>(&form, "edtKeep");
  edit->setText("designed");
  // Nothing was saved for this form. A missing key must not empty the edit box, so the designed
  // text stays.
  LoadFormFromIniVcl(&form, false);
  EXPECT_EQ(edit->text(), "designed");
}

TEST_F(FormStorageTest, UnnamedControlRaisesButQtsInnerPartsAreLeftAlone) {
  QWidget form;
  form.setObjectName("frmParts");
  Add<QTextEdit>(&form, "memNotes");     // scroll bars of its own
  Add<QSpinBox>(&form, "spnInner");      // an inner line edit
  Add<TFloatSpinEdit>(&form, "spnReal"); // an edit box of its own
  Add<QComboBox>(&form, "cmbEditable")->setEditable(true);
  // These controls build inner widgets that the program never named as keys, and saving must pass
  // over them without raising.
  EXPECT_NO_THROW(SaveFormToIniVcl(&form, false));

  auto* panel = Add<QWidget>(&form, "pnlBottom");
  // The check box is made without Add, so it has no name. The panel has one, which the message
  // gives as the parent to help find the control.
  new QCheckBox(panel);
  try {
    SaveFormToIniVcl(&form, false);
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(),
                 "TQuarnIniFileEx. The control has no name! Class: QCheckBox. Parent: pnlBottom");
  }
}

TEST_F(FormStorageTest, DialogPathKeepsEveryCharacter) {
  // Greek letters take several bytes in UTF-8, so a conversion through a narrower character set
  // would damage this path.
  const auto file = testing_support::WriteTestFile("Δείγμα/αλληλουχία.fasta", ">x\nACGT\n");
  QWidget form;
  form.setObjectName("frmDialogs");
  auto* dialog = Add<QFileDialog>(&form, "dlgOpen");
  // Qt's own dialog can be filled from code without being shown, which the system's dialog does
  // not promise.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setDirectory(QString::fromStdString(file.parent_path().string()));
  dialog->selectFile(QString::fromStdString(file.string()));
  // Marks the dialog as confirmed, as if the user had pressed the button, without running it.
  dialog->setResult(QDialog::Accepted);
  SaveFormToIniVcl(&form, false);
  EXPECT_EQ(platform::IniFile(app->IniFile()).ReadString("frmDialogs", "dlgOpen", ""),
            file.string());

  QWidget again;
  again.setObjectName("frmDialogs");
  auto* fresh = Add<QFileDialog>(&again, "dlgOpen");
  fresh->setOption(QFileDialog::DontUseNativeDialog);
  LoadFormFromIniVcl(&again, false);
  // Loading sets the dialog's folder to the one that holds the stored file.
  EXPECT_EQ(fresh->directory().absolutePath().toStdString() + "/",
            file.parent_path().string() + "/");
}

TEST_F(FormStorageTest, MainWindowMenusToolBarsAndDocksRoundTrip) {
  QMainWindow form;
  form.setObjectName("frmMainWindow");
  QMenu* menu = form.menuBar()->addMenu("View");
  QAction* wrap = menu->addAction("Wrap lines");
  wrap->setObjectName("mnuWrap");
  wrap->setCheckable(true);
  // Separators are actions without a name, in the menu and in the tool bar. Saving must not raise
  // for them as it does for an unnamed control.
  menu->addSeparator();
  QToolBar* bar = form.addToolBar("Tools");
  bar->addAction(wrap);
  bar->addSeparator();
  // Made without a parent, since the tool bar takes ownership when it is added. Its key still goes
  // into the main window's section.
  bar->addWidget(Add<QLineEdit>(nullptr, "edtSearch"));
  // The dock, its panel and the central widget have no names. They only hold other controls, so
  // saving goes through them to the named ones.
  auto* dock = new QDockWidget("Files", &form);
  auto* dockPanel = new QWidget;
  Add<QCheckBox>(dockPanel, "chkDocked")->setChecked(true);
  dock->setWidget(dockPanel);
  form.addDockWidget(Qt::LeftDockWidgetArea, dock);
  form.setCentralWidget(new QWidget);
  Add<QLineEdit>(form.centralWidget(), "edtCentral")->setText("centre");
  form.statusBar()->showMessage("ready");

  wrap->setChecked(true);
  ASSERT_NO_THROW(SaveFormToIniVcl(&form, false));
  platform::IniFile ini(app->IniFile());
  EXPECT_TRUE(ini.ReadBool("frmMainWindow", "mnuWrap", false));
  EXPECT_TRUE(ini.ReadBool("frmMainWindow", "chkDocked", false));
  EXPECT_EQ(ini.ReadString("frmMainWindow", "edtCentral", ""), "centre");
  EXPECT_TRUE(ini.ValueExists("frmMainWindow", "edtSearch"));

  // Switched off before loading. The same action sits in the menu and in the tool bar, so one
  // stored value serves both.
  wrap->setChecked(false);
  LoadFormFromIniVcl(&form, false);
  EXPECT_TRUE(wrap->isChecked());
}

TEST_F(FormStorageTest, FileThatCannotBeWrittenIsReportedAndNothingRaises) {
  platform::ScopedRecordingUI ui; // the box about the folder that cannot be made
  // A plain file stands where the path needs a folder, so forms.ini cannot be created, whatever
  // rights the test runs with.
  testing_support::WriteTestFile("blocker", "a file where the folder should be");
  const std::string path = (testing_support::TestHome() / "blocker" / "forms.ini").string();
  // Lets SaveFormWith open this path in place of the application's own INI file.
  const auto makeIni = [&](const std::string& section) {
    return std::make_unique<TQuarnIniFileVcl>(section, path);
  };
  std::vector<std::string> reports;
  const auto report = [&](const std::string& message) { reports.push_back(message); };
  QWidget form;
  form.setObjectName("frmBlocked");
  EXPECT_NO_THROW(SaveFormWith(makeIni, report, &form, true));
  // One report for the whole form, not one for each value that could not be stored.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Cannot save INI file: " + path);
}
