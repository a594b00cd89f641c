// The converters' windows with fixture data, for people to look at.
#include "apps/converters/ui/FrmConverter.h"
#include "apps/converters/ui/TrelwickMainForm.h"

#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvListBoxUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace converters;
using testing_support::ReadFileBytes;
using testing_support::SaveScreen;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(ConvertersScreens, VarnexGenerator) {
  // Declared before the form, so it is destroyed after it: messages the form raises up to its end
  // are recorded, not shown.
  platform::ScopedRecordingUI ui;
  TfrmConverter form;
  // No arguments, as when Varnex is started without any: the form shows the generator, not a run.
  form.RunOrGenerator({});
  form.edtInputFile->setText("/home/ana/reads/Dmel_BBDCN941-10_1_F.ab1");
  form.edtOutputFolder->setText("/home/ana/reads/converted/");
  form.lboxOutpFormat->SelectItemSafe(3);
  form.chkTrimEnds->setChecked(true);
  // The click comes last, since the command line is to be made from the fields set above.
  form.btnGenerate->click();
  // Only a non-empty result is asked for; no picture is compared, so a changed layout does not
  // fail here.
  EXPECT_FALSE(SaveScreen(form, "varnex_generator").isEmpty());
}

TEST(ConvertersScreens, VarnexRun) {
  platform::ScopedRecordingUI ui;
  TfrmConverter form;
  // A GenBank output is refused.
  form.RunOrGenerator({"--InputFile=" + (TestDataDir() / "abi/310.ab1").string(),
                       "--OutputFormat=GBK", "--OutputFolder=" + TestHome().string()});
  EXPECT_FALSE(SaveScreen(form, "varnex_run_log").isEmpty());
}

namespace {

struct TTrelwickScreens : testing::Test {
  // Must stay above the form: members are destroyed in reverse order, so the recorder outlives the
  // window that may still use it.
  platform::ScopedRecordingUI ui;
  std::unique_ptr<TMainForm> form;

  // The folder is filled before the form browses it, so the file list does not depend on noticing
  // later changes. The samples come from several test folders but land in one, under their bare
  // file names, which must therefore differ.
  void SetUp() override {
    for (const char* f : {"sanger-pairs/Dmel_BBDCN941-10_1_F.ab1",
                          "sanger-pairs/Dmel_BBDCN941-10_2_R.ab1", "abi/3730.ab1", "abi/310.ab1"})
      WriteTestFile(std::string("Sequencing run 12/") +
                        std::filesystem::path(f).filename().string(),
                    ReadFileBytes(TestDataDir() / f));
    WriteTestFile("Sequencing run 12/310.scf", ReadFileBytes(TestDataDir() / "scf/310.scf"));
    // Has the right extension and the four opening letters of an ABI file but nothing after them,
    // so one file of the batch cannot be converted.
    WriteTestFile("Sequencing run 12/damaged.ab1", "ABIF");
    form = std::make_unique<TMainForm>();
    form->LateInitialize();
    form->SetBrowsedFolder((TestHome() / "Sequencing run 12").string());
  }
};

} // namespace

TEST_F(TTrelwickScreens, OpenFiles) {
  form->FileList->item(1)->setSelected(true);
  EXPECT_FALSE(SaveScreen(*form, "trelwick_open_files").isEmpty());
}

TEST_F(TTrelwickScreens, AfterConversion) {
  // The choice has to be made before the click that starts the conversion.
  form->radAll->setChecked(true);
  form->btnConvAll->click();
  EXPECT_FALSE(SaveScreen(*form, "trelwick_converted").isEmpty());
  form->PageControl->setCurrentWidget(form->tabLog);
  // Flushed before the picture is taken, so that log text still pending is in it.
  form->Log->FlushPending();
  EXPECT_FALSE(SaveScreen(*form, "trelwick_log").isEmpty());
}

TEST_F(TTrelwickScreens, SettingsAndAbout) {
  form->PageControl->setCurrentWidget(form->tabSettings);
  EXPECT_FALSE(SaveScreen(*form, "trelwick_settings").isEmpty());
  form->PageControl->setCurrentWidget(form->tabAbout);
  EXPECT_FALSE(SaveScreen(*form, "trelwick_about").isEmpty());
}
