// Dravin's window: first start, the fields and their INI file, the command line and a real run.
#include "apps/blasttools/ui/DravinFormMain.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/ui/RichLog.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using blasttools::dravin::TfrmMain;

namespace {

// Must exist before a window is opened, since its constructor sets the program name from which the
// INI path is made. Declared before the form in each test, it also outlives the form, so message
// boxes are recorded until the window is gone.
struct DravinWindow {
  DravinWindow() { legacy::AppName = blasttools::dravin::kProgramName; }
  fs::path IniFile() const { return legacy::GetAppIniFileName(false); }
  std::unique_ptr<TfrmMain> Open() { return std::make_unique<TfrmMain>(); }
  platform::ScopedRecordingUI ui;
};

} // namespace

TEST(DravinWindow, FirstStartOpensOnAboutAndTheFieldsComeBack) {
  DravinWindow w;
  EXPECT_EQ(w.IniFile().filename(), "Database builder.ini");
  EXPECT_EQ(w.IniFile().parent_path().filename(), "Database builder");
  {
    // The inner scope closes and destroys the window before the INI file is read below.
    auto form = w.Open();
    EXPECT_EQ(form->windowTitle(), "Database builder");
    EXPECT_EQ(form->PageControl->currentWidget(), form->tabAbout);
    EXPECT_TRUE(form->radMolTypeN->isChecked());
    EXPECT_EQ(form->spnMaxSize->value(), 1024);
    EXPECT_EQ(form->edtInpDataType->text(), "fasta");
    EXPECT_FALSE(form->edtMaskName->isEnabled());
    form->edtInputName->setText("/data/set one/x.fasta");
    // The output name follows the input.
    EXPECT_EQ(form->edtOutFileName->text(), "/data/set one/x");
    // Chosen to differ from the derived name /data/set one/x, so that the second start can show
    // which of the two was restored.
    form->edtOutFileName->setText("/data/dbs/mine");
    form->spnTaxID->setValue(9606);
    // With this box ticked, the Tax ID alone decides about the mapping file field: 9606 locks it,
    // 0 frees it again.
    form->chkConfigParseID->setChecked(true);
    EXPECT_FALSE(form->edtTaxMapFile->isEnabled());
    form->spnTaxID->setValue(0);
    EXPECT_TRUE(form->edtTaxMapFile->isEnabled());
    form->spnTaxID->setValue(9606);
    form->chkMask->setChecked(true);
    EXPECT_TRUE(form->edtMaskName->isEnabled());
    form->edtConfigTitle->setText("my title");
    // Leaves the About page, so the second start cannot pass by simply opening where a first start
    // does.
    form->PageControl->setCurrentWidget(form->tabMain);
    form->close();
  }
  platform::IniFile ini(w.IniFile());
  EXPECT_EQ(ini.ReadString("Input", "edtInputName", ""), "/data/set one/x.fasta");
  EXPECT_EQ(ini.ReadInteger("Taxo", "spnTaxID", 0), 9606);
  // The main page has index 0. The default of -1 keeps a missing key from looking like a stored 0.
  EXPECT_EQ(ini.ReadInteger("Config", "ActivePageIndex", -1), 0);
  EXPECT_TRUE(ini.ValueExists("frmMain", "Top"));
  EXPECT_TRUE(ini.ValueExists("frmMain", "Maximized"));

  auto form = w.Open();
  // Loading puts back the stored output name, not the one the input would give.
  EXPECT_EQ(form->edtOutFileName->text(), "/data/dbs/mine");
  EXPECT_EQ(form->PageControl->currentWidget(), form->tabMain);
  EXPECT_TRUE(form->chkMask->isChecked());
  EXPECT_TRUE(form->edtMaskName->isEnabled());
  EXPECT_EQ(form->edtConfigTitle->text(), "my title");
  // The GI mask box is ticked but no mask name was entered, which BuildCommandLine refuses with an
  // exception. The flag is therefore cleared in a copy of the options, and the form stays as it
  // is.
  const auto argv = blasttools::BuildCommandLine([&] {
    auto o = form->Options();
    o.GiMask = false;
    return o;
  }());
  EXPECT_EQ(std::vector<std::string>(argv.end() - 2, argv.end()),
            (std::vector<std::string>{"-taxid", "9606"}));
}

TEST(DravinWindow, StartRunsMakeblastdbAndShowsItsOutput) {
  if (platform::FindProgramOnPath("makeblastdb").empty())
    GTEST_SKIP() << "BLAST+ (Debian ncbi-blast+) is not installed";
  DravinWindow w;
  auto form = w.Open();
  const fs::path folder = testing_support::TestHome() / "seqs";
  fs::create_directories(folder);
  std::ofstream(folder / "t.fasta") << ">s1\nACGTACGGCTAGCTAGCATCGATCGACTAGCTAGCATGCA\n";
  form->edtBlastFolder->setText(
      QString::fromStdString(platform::FindProgramOnPath("makeblastdb").parent_path().string()));
  // Setting the input also sets the output name to the same path without .fasta, so the database
  // files appear beside t.fasta.
  form->edtInputName->setText(QString::fromStdString((folder / "t.fasta").string()));
  form->edtConfigTitle->setText("a title with blanks");
  // The checks follow without waiting, so the run has to be finished when the click returns.
  form->btnStart->click();
  EXPECT_EQ(form->PageControl->currentWidget(), form->tabLog);
  // isHidden asks about the label's own state, while isVisible would also be false merely because
  // the window is not shown.
  EXPECT_TRUE(form->lbl1->isHidden());
  std::string log;
  for (const std::string& line : form->Log->Lines())
    log += line + "\n";
  EXPECT_NE(log.find("New DB title:  a title with blanks"), std::string::npos) << log;
  EXPECT_NE(log.find("Done."), std::string::npos) << log;
  // The nucleotide file is t.nsq for a database in one piece and t.00.nsq when volumes are
  // numbered; either proves that a database was written.
  EXPECT_TRUE(fs::exists(folder / "t.nsq") || fs::exists(folder / "t.00.nsq")) << log;
  // A good run shows no box, which also makes the count of one below belong to the second click.
  EXPECT_TRUE(w.ui.Boxes().empty());

  // Fields that do not fit together: an error box, and nothing runs.
  form->edtMaskDesc->setText("desc");
  form->btnStart->click();
  ASSERT_EQ(w.ui.Boxes().size(), 1u);
  EXPECT_EQ(w.ui.Boxes()[0].text, "'Mask description' requires 'Mask ID'!");
}

TEST(DravinWindow, AMissingMakeblastdbIsNamed) {
  DravinWindow w;
  auto form = w.Open();
  form->edtBlastFolder->setText("/nowhere/bin/");
  form->btnStart->click();
  ASSERT_EQ(w.ui.Boxes().size(), 1u);
  // The box has to name the full path that was tried, folder and program together, so the user can
  // see which setting is wrong.
  EXPECT_NE(w.ui.Boxes()[0].text.find("/nowhere/bin/makeblastdb"), std::string::npos);
}
