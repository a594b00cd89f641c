#include "apps/converters/ui/FrmConverter.h"
#include "apps/converters/ui/TrelwickMainForm.h"

#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvListBoxUi.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

using namespace converters;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace fs = std::filesystem;

TEST(FrmConverter, GeneratorComposesTheCommandLine) {
  platform::ScopedRecordingUI ui;
  TfrmConverter form;
  // No arguments select the generator mode, which shows the Generate button.
  form.RunOrGenerator({});
  EXPECT_EQ(form.windowTitle(), "Varnex - 'Command Line Generator' mode");
  EXPECT_FALSE(form.btnGenerate->isHidden());
  EXPECT_EQ(form.edtOutputFolder->text().toStdString(), (TestHome() / "output/").string());

  form.edtInputFile->clear();
  form.btnGenerate->click();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "InputFile field is empty!");
  // Without an input file there is nothing to write, so the button stays disabled.
  EXPECT_FALSE(form.btnWrite->isEnabled());

  form.edtInputFile->setText("/data/run 1/a.ab1");
  form.edtOutputFolder->setText("");
  // Row 3 of the format list, counted from 0, is SCF.
  form.lboxOutpFormat->SelectItemSafe(3);
  form.chkTrimEnds->setChecked(true);
  // The spin box limits the value to 100, which is what the command line below shows.
  form.spnGoodBasesNr->SetValue(500);
  form.btnGenerate->click();
  EXPECT_EQ(form.mmoCmdLine->Text(),
            "Varnex  --InputFile=\"/data/run 1/a.ab1\"  --OutputFormat=SCF  --enable-TrimEnds"
            "  --GoodBasesNo=100  --WindLength=18  --GoodQVTresh=25  --enable-WriteLog");
  EXPECT_TRUE(form.btnWrite->isEnabled());
  EXPECT_TRUE(form.btnCopy->isEnabled());
  // Generating also stores the input file for the next start.
  EXPECT_EQ(ReadStoredInput(), "/data/run 1/a.ab1");

  form.btnDefault->click();
  EXPECT_EQ(form.spnGoodBasesNr->Value(), 75);
  form.edtOutputFolder->setText("rel");
  // Expand shows the full path of the relative folder in the title, with a slash at the end.
  form.btnExpand->click();
  EXPECT_EQ(form.windowTitle().toStdString(),
            "Output folder is: " + (fs::current_path() / "rel/").string());
}

namespace {

// Answers the next file dialog: records the file it offers, then takes Choice (the offer when
// empty) or cancels when Cancel.
void AnswerNextDialog(QString* Offered, const QString& Choice = {}, bool Cancel = false) {
  // The dialog is modal and the click that opens it returns only when it closes, so the answer
  // must be queued before the click. The timer fires in the dialog's own event loop. The variable
  // behind Offered must live until then.
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // Leaves the lambda when no file dialog is open, before the pointer is used.
    ASSERT_NE(dialog, nullptr);
    *Offered = dialog->selectedFiles().value(0);
    if (Cancel) return dialog->reject();
    if (!Choice.isEmpty()) dialog->selectFile(Choice);
    // Called by name because accept is protected in QFileDialog.
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

} // namespace

// "Write command line" offers the output folder and writes where the user says, never beside the
// program.
TEST(FrmConverter, ScriptGoesWhereTheUserSays) {
  platform::ScopedRecordingUI ui;
  TfrmConverter form;
  form.RunOrGenerator({});
  form.edtInputFile->setText(QString::fromStdString((TestDataDir() / "abi/310.ab1").string()));
  const fs::path out = TestHome() / "out";
  fs::create_directories(out);
  form.edtOutputFolder->setText(QString::fromStdString(out.string()));
  form.btnGenerate->click();

  QString offered;
  AnswerNextDialog(&offered);
  form.btnWrite->click();
  // The offer is test.sh in the output folder from the form.
  EXPECT_EQ(offered.toStdString(), (out / "test.sh").string());
  EXPECT_TRUE(fs::exists(out / "test.sh"));
  EXPECT_EQ(form.statusBar()->currentMessage().toStdString(),
            "Saved as: " + (out / "test.sh").string());

  fs::create_directories(TestHome() / "scripts");
  const std::string chosen = (TestHome() / "scripts/convert.sh").string();
  AnswerNextDialog(&offered, QString::fromStdString(chosen));
  form.btnWrite->click();
  EXPECT_TRUE(fs::exists(chosen));
  // A cancelled dialog must write nothing, even with a name passed along.
  AnswerNextDialog(&offered, QString::fromStdString((TestHome() / "scripts/no.sh").string()), true);
  form.btnWrite->click();
  EXPECT_FALSE(fs::exists(TestHome() / "scripts/no.sh"));
  EXPECT_FALSE(fs::exists(platform::ProgramFolder() / "test.sh"));
  // None of the three rounds, the cancelled one included, showed a message box.
  EXPECT_TRUE(ui.Boxes().empty());

  // A name no command line can quote: no line to copy, but the script holds it.
  form.edtInputFile->setText("/data/it's \"x\".ab1");
  form.btnGenerate->click();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("The Input file field holds both kinds of quote marks"),
            std::string::npos);
  // The line of the earlier click is cleared, so that nobody copies a command for another file.
  EXPECT_EQ(form.mmoCmdLine->Text(), "");
  EXPECT_FALSE(form.btnCopy->isEnabled());
  EXPECT_TRUE(form.btnWrite->isEnabled());
}

TEST(FrmConverter, ARunFillsTheWindow) {
  platform::ScopedRecordingUI ui;
  TfrmConverter form;
  const std::string in = (TestDataDir() / "abi/310.ab1").string();
  EXPECT_EQ(form.RunOrGenerator({"--InputFile=" + in, "--OutputFormat=FASTA",
                                 "--OutputFolder=" + TestHome().string(), "--GoodBasesNo=80"}),
            0);
  EXPECT_EQ(form.edtInputFile->text().toStdString(), in);
  EXPECT_EQ(form.spnGoodBasesNr->Value(), 80);
  // The run was not told to write a log, although the generator has that option on by default.
  EXPECT_FALSE(form.chkWriteLog->isChecked());
  EXPECT_EQ(form.windowTitle().toStdString(),
            "Varnex.     Output: " + (TestHome() / "310.FASTA").string());
  // In this mode the command line memo shows the run log.
  EXPECT_EQ(form.mmoCmdLine->Text(), "\r\n\r\nFile: " + in + "\r\n");
}

namespace {

struct TTrelwick : testing::Test {
  // Declared before form and therefore destroyed after it, so it also covers the closing of the
  // window.
  platform::ScopedRecordingUI ui;
  std::unique_ptr<TMainForm> form;
  std::string folder;

  void SetUp() override {
    WriteTestFile("reads/a.ab1", ReadFileBytes(TestDataDir() / "abi/3100.ab1"));
    WriteTestFile("reads/a.scf", ReadFileBytes(TestDataDir() / "scf/310.scf"));
    WriteTestFile("reads/b.ab1", ReadFileBytes(TestDataDir() / "abi/3730.ab1"));
    WriteTestFile("reads/notes.txt", "not a read");
    folder = (TestHome() / "reads").string();
    form = std::make_unique<TMainForm>();
    // The form is completed first and given its folder afterwards.
    form->LateInitialize();
    form->SetBrowsedFolder(folder);
  }
  fs::path Out() const { return fs::path(folder) / "Converted files"; }
};

} // namespace

TEST_F(TTrelwick, ConvertsTheFolderIntoConvertedFiles) {
  // The chromatogram filter hides notes.txt.
  EXPECT_EQ(form->FileList->count(), 3);
  form->radAll->setChecked(true);
  form->btnConvAll->click();
  EXPECT_TRUE(fs::exists(Out() / "a.FASTA"));
  EXPECT_TRUE(fs::exists(Out() / "a (2).FASTA"));
  EXPECT_TRUE(fs::exists(Out() / "b.FASTA"));
  EXPECT_EQ(form->statusBar()->currentMessage(), "File(s) converted. 0 errors.");
  EXPECT_FALSE(form->btnView->isHidden());
  // The log widget may still hold lines back; they must be written out before its text is read.
  form->Log->FlushPending();
  EXPECT_TRUE(form->Log->toPlainText().contains("Done. 0 errors."));
  EXPECT_TRUE(form->Log->toPlainText().contains("Current file: " + QString::fromStdString(folder)));
  // Two beeps for three files: the number does not follow the files.
  EXPECT_EQ(ui.Beeps().size(), 2u);
}

TEST_F(TTrelwick, SelectedFilesNeedASelection) {
  form->radSel->setChecked(true);
  form->FileList->clearSelection();
  form->btnConvAll->click();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Please select at least one file!");
  // The output folder is not created for a run that never starts.
  EXPECT_FALSE(fs::exists(Out()));

  // Row 2 is b.ab1, after a.ab1 and a.scf.
  form->FileList->item(2)->setSelected(true);
  // Collected through the signal because the status bar shows only the latest message once the run
  // is over.
  QStringList messages;
  QObject::connect(form->statusBar(), &QStatusBar::messageChanged,
                   [&](const QString& text) { messages << text; });
  form->btnConvAll->click();
  EXPECT_EQ(fs::exists(Out() / "b.FASTA"), true);
  // Files are numbered by their row in the list.
  EXPECT_TRUE(messages.contains("Converting file 3->  b.ab1")) << messages.join("|").toStdString();
  EXPECT_FALSE(fs::exists(Out() / "a.FASTA"));
}

TEST_F(TTrelwick, SettingsGoToTheIniFile) {
  form->spnGoodBases->SetValue(80);
  form->chkTrimEnabled->setChecked(false);
  // The trimming parameters are hidden while trimming is off.
  EXPECT_TRUE(form->grpQvParam->isHidden());
  form->SaveBeforeExit();
  const fs::path iniFile = TestHome() / ".config/Trelwick/Trelwick.ini";
  {
    platform::IniFile ini(iniFile);
    // The key must match the spelling the form writes, "snp" and not "spn" as in the control's
    // name.
    EXPECT_EQ(ini.ReadInteger("Settings", "snpGoodBases", 0), 80);
    EXPECT_TRUE(ini.ValueExists("WindowState", "Width"));
    // Puts in a value that the control does not accept, to see what the next start makes of it.
    ini.WriteInteger("Settings", "spnHideHint", 100);
    ini.Save();
  }
  TMainForm again;
  again.LateInitialize();
  EXPECT_EQ(again.spnGoodBases->Value(), 80);
  // The stored 100 is raised to 800, while the valid 80 comes back unchanged.
  EXPECT_EQ(again.spnHideHint->Value(), 800);
}
