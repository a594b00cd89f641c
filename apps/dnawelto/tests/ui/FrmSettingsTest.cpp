/*
 * Checks the settings window from its defaults through its INI file to the objects that use its
 * values. The tests drive the form's widgets directly, then read results through its getters, a
 * second form, a job, a chromatogram display or the files on disk. A form writes its settings when
 * it is destroyed, so the persistence tests close one form in an inner scope before they look at
 * the INI text or load another. The fixture supplies the application data that this file access
 * depends on.
 */
#include "apps/dnawelto/ui/FrmSettings.h"

#include "AppDataFixture.h"

#include "apps/dnawelto/ui/ChromaViewer.h"
#include "foundation/clRamLog.h"

#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"
#include "foundation/csShell.h"
#include "foundation/ui/VclControls.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;

class FrmSettingsTest : public ::testing::Test {
protected:
  // Built before the test body and destroyed after the body's local variables, so a form that
  // saves itself in its destructor still finds live application data.
  dnawelto_testing::ScopedAppData app;
};

TEST_F(FrmSettingsTest, FreshDefaults) {
  TFrmSettings form;
  form.LoadINIFile(); // no INI file yet: the defaults stay
  const sequence::REngScor scores = form.GetScores();
  EXPECT_EQ(scores.Match, 10);
  EXPECT_EQ(scores.NonMatch, -9);
  EXPECT_EQ(scores.GapOpen, -11);
  EXPECT_EQ(form.DefChromaHeight(), 140);
  EXPECT_EQ(form.CellSize(), 13);
  EXPECT_EQ(form.FirstCellSize(), 110);
  EXPECT_FALSE(form.ShowVLines());
  EXPECT_TRUE(form.ShowHLines());
  EXPECT_EQ(form.GridColor("colC"), 0xFF0000u);
  EXPECT_EQ(form.GridColor("clrSelectedBkg"), 0x00FFFFu);
  EXPECT_EQ(form.ChromaColor("clrActiveBkg"), 0xEFFEEEu);
  EXPECT_EQ(form.GridFont().family(), "Tahoma");
  EXPECT_TRUE(form.radSwitchToGrid->isChecked());
  // This spin box surfaces as MaximImport in the job defaults below, which is why both expect 200.
  EXPECT_EQ(form.spnDropLarge->value(), 200);

  // A first job: the engine records as a fresh install has them.
  const assembly::RJobDefaults job = form.JobDefaults();
  EXPECT_EQ(job.EngAsm.WordSize, 20);
  EXPECT_EQ(job.EngTrim.GoodQVTresh, 20);
  EXPECT_EQ(job.EngScor.NonMatch, -9);
  EXPECT_EQ(job.MaximImport, 200);
  EXPECT_EQ(job.ContigPrefix, "Contig - ");
  EXPECT_EQ(job.ContigExt, ".FASTA");

  // File types: the first six checked and white, the next five checked and grey, three off.
  ASSERT_EQ(form.FileTypes->count(), 14);
  EXPECT_EQ(form.FileTypes->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(form.FileTypes->item(6)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form.FileTypes->item(10)->text(), "*.WeltoProj");
  EXPECT_EQ(form.FileTypes->item(13)->checkState(), Qt::Unchecked);
}

// Pins the section and key names. Files already on users' disks depend on them, so renaming a
// widget whose name serves as a key would lose that stored setting.
TEST_F(FrmSettingsTest, SavedFileHoldsTheExplicitKeys) {
  {
    TFrmSettings form;
    form.spnDefChromaHeight->setValue(222);
    form.chkSounds->setChecked(false);
  } // saved when destroyed
  // Read only after the inner scope has ended, because before the form's destruction the new
  // values exist in the widgets alone.
  const std::string text = foundation::TQuarnIniFile::AsString();
  EXPECT_NE(text.find("[Chroma]"), std::string::npos) << text;
  EXPECT_NE(text.find("spnDefChromaHeight=222"), std::string::npos) << text;
  EXPECT_NE(text.find("[General]"), std::string::npos);
  // The key is plain Sounds, without the chk prefix of its check box, whereas spnDefChromaHeight
  // is stored under the full widget name. False is written as 0.
  EXPECT_NE(text.find("Sounds=0"), std::string::npos) << text;
  EXPECT_NE(text.find("[FrmSettings]"), std::string::npos);
  EXPECT_NE(text.find("spnMatch=10"), std::string::npos);
  EXPECT_NE(text.find("Grid_color_A="), std::string::npos);
  // The grey state has a key of its own, ending in _Gray, next to the ordinary check mark.
  EXPECT_NE(text.find("*.Wel_Gray=1"), std::string::npos);
  EXPECT_NE(text.find("GridFontName=Tahoma"), std::string::npos) << text;
}

// One form is edited and destroyed, then a second one loads the file. The numbers chosen differ
// from the defaults, for instance cell size 20 against 13 and match score 7 against 10, so a value
// that was not stored or not read shows up as the default.
TEST_F(FrmSettingsTest, EveryPageRoundTrips) {
  {
    TFrmSettings form;
    form.Master->setCurrentIndex(4);
    // General
    form.chkTTipsPopup->setChecked(false);
    form.chkTipsStsbar->setChecked(true);
    form.chkShowRAM->setChecked(false);
    form.chkAlpha->setChecked(true);
    form.chkAutoAlign->setChecked(false);
    // File association
    form.FileTypes->item(0)->setCheckState(Qt::Unchecked);
    // Item 6 starts grey and becomes fully checked, which tests that an old grey mark does not
    // survive the save.
    form.FileTypes->item(6)->setCheckState(Qt::Checked);
    form.FileTypes->item(12)->setCheckState(Qt::Checked);
    // Project Manager
    form.chkShowHidFolder->setChecked(false);
    form.chkPrjMgrLogo->setChecked(false);
    form.chkAutoGenPath->setChecked(false);
    // Assembly window
    form.chkShowVLines->setChecked(true);
    form.spnCellSize->setValue(20);
    form.spnFrstCellSize->setValue(150);
    // Position 0 in GridColors is the shape read back below as "colA", and position 6 in
    // ChromaColors is "clrActiveBkg". Reordering either list breaks this pairing.
    form.GridColors[0]->SetBrushColor(0x123456);
    form.SetSpecialFont();
    // Assembly settings
    form.spnDropLarge->setValue(5000);
    form.spnMatch->setValue(7);
    form.spnNonMatch->setValue(-3);
    form.spnGapOp->setValue(-15);
    // Chroma viewer
    form.spnDefChromaHeight->setValue(90);
    form.ChromaColors[6]->SetBrushColor(0xABCDEF);
    // Log
    form.chkAutoSaveGlobLog->setChecked(false);
    form.chkCloseLog->setChecked(true);
    form.chkLogSwOnWarn->setChecked(false);
    // The default choice is radSwitchToGrid, so loading has to select this button and also leave
    // the other one cleared.
    form.radSwitchToMut->setChecked(true);
  }
  TFrmSettings form;
  form.LoadINIFile();
  EXPECT_EQ(form.Master->currentIndex(), 4);
  EXPECT_FALSE(form.chkTTipsPopup->isChecked());
  EXPECT_TRUE(form.chkTipsStsbar->isChecked());
  EXPECT_FALSE(form.chkShowRAM->isChecked());
  EXPECT_TRUE(form.chkAlpha->isChecked());
  EXPECT_FALSE(form.chkAutoAlign->isChecked());
  EXPECT_EQ(form.FileTypes->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.FileTypes->item(6)->checkState(), Qt::Checked);
  // Nobody touched item 7, so its grey default must come back as grey and not as a full check.
  EXPECT_EQ(form.FileTypes->item(7)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form.FileTypes->item(12)->checkState(), Qt::Checked);
  EXPECT_FALSE(form.chkShowHidFolder->isChecked());
  EXPECT_FALSE(form.chkPrjMgrLogo->isChecked());
  EXPECT_FALSE(form.chkAutoGenPath->isChecked());
  EXPECT_TRUE(form.ShowVLines());
  EXPECT_EQ(form.CellSize(), 20);
  EXPECT_EQ(form.FirstCellSize(), 150);
  EXPECT_EQ(form.GridColor("colA"), 0x123456u);
  EXPECT_EQ(form.GridFont().family(), "FixedFont");
  EXPECT_TRUE(form.GridFont().bold());
  EXPECT_EQ(form.lblFontSample->text(), "FixedFont, 8 pt"); // read back as a point size
  EXPECT_EQ(form.JobDefaults().MaximImport, 5000);
  EXPECT_EQ(form.GetScores().Match, 7);
  EXPECT_EQ(form.GetScores().NonMatch, -3);
  EXPECT_EQ(form.GetScores().GapOpen, -15);
  EXPECT_EQ(form.DefChromaHeight(), 90);
  EXPECT_EQ(form.ChromaColor("clrActiveBkg"), 0xABCDEFu);
  EXPECT_FALSE(form.chkAutoSaveGlobLog->isChecked());
  // The form is never shown, so isVisible would be false whatever the setting. Only isHidden tells
  // that the note was hidden because automatic saving of the log is off.
  EXPECT_TRUE(form.lblLogNote->isHidden());
  EXPECT_TRUE(form.chkCloseLog->isChecked());
  EXPECT_FALSE(form.chkLogSwOnWarn->isChecked());
  EXPECT_TRUE(form.radSwitchToMut->isChecked());
  EXPECT_FALSE(form.radSwitchToGrid->isChecked());
}

TEST_F(FrmSettingsTest, NewJobsAndChromatogramsTakeTheSettings) {
  TFrmSettings form;
  form.spnMatch->setValue(5);
  form.spnDropLarge->setValue(33);
  // The shapes are found by object name. findChild returns null for an unknown name, so renaming
  // one makes this line crash instead of failing an expectation.
  form.findChild<foundation::TShape*>("clrBkg")->SetBrushColor(0x112233);
  form.findChild<foundation::TShape*>("clrRainbText")->SetBrushColor(0x445566);
  foundation::TRamLog log;
  assembly::TAsmJobAbst job(&log);
  form.ApplySettingsOnJob(job);
  EXPECT_EQ(job.EngScor.Match, 5);
  EXPECT_EQ(job.MaximImport, 33);
  // Fields nobody edited must arrive too: the job gets the complete settings, not just the
  // changes.
  EXPECT_EQ(job.EngAsm.MinOverlap, 25);
  EXPECT_EQ(job.ContigPrefix, "Contig - ");
  EXPECT_EQ(job.BaseColorC, 0xFF0000u);
  EXPECT_EQ(job.BaseColorGap, 0x587694u);
  EXPECT_EQ(job.ColorVector, 0xFCFF88u);
  EXPECT_EQ(job.ColorBkg, 0x112233u);
  EXPECT_EQ(job.RainbowTextClr, 0x445566u);

  // Only T is changed, so T must arrive as 0x0000AA while A keeps its default 0x00C000.
  form.findChild<foundation::TShape*>("clrT")->SetBrushColor(0x0000AA);
  TChromaDisplay chroma;
  form.ApplySettingsOnChroma(chroma);
  EXPECT_EQ(chroma.TraceColorT(), 0x0000AAu);
  EXPECT_EQ(chroma.TraceColorA(), 0x00C000u);
  EXPECT_EQ(chroma.SelectionColor(), 0x00FFFFu);
  EXPECT_EQ(chroma.ColorPasiveBkg(), 0xF9F0F1u);
  EXPECT_EQ(chroma.ColorActiveBkg(), 0xEFFEEEu);
}

TEST_F(FrmSettingsTest, OkAppliesAndClosingOnlyMinimises) {
  TFrmSettings form;
  int applied = 0;
  QObject::connect(&form, &TFrmSettings::SettingsApplied, [&] { ++applied; });
  form.show();
  form.btnApply->click();
  EXPECT_EQ(applied, 1);
  form.btnOk->click();
  EXPECT_EQ(applied, 2);
  // Qt counts a minimised window as visible, so both expectations hold together. A real close
  // would make this one fail.
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.isMinimized());
}

TEST_F(FrmSettingsTest, DefaultButtonsAndFileTypeMarks) {
  TFrmSettings form;
  form.spnMatch->setValue(1);
  form.DefaultScores();
  EXPECT_EQ(form.GetScores().Match, 10);
  form.DefaultFileAssoc();
  // Item 0 is .scf, checked in a fresh form. The default button clears it and turns the grey item
  // 7 into a full check; ScfFileAssoc then sets item 0 again.
  EXPECT_EQ(form.FileTypes->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.FileTypes->item(7)->checkState(), Qt::Checked);
  EXPECT_EQ(form.FileTypes->item(11)->checkState(), Qt::Unchecked);
  form.ScfFileAssoc();
  EXPECT_EQ(form.FileTypes->item(0)->checkState(), Qt::Checked);
  // Only the items whose grey mark is stored can be greyed by the user.
  EXPECT_TRUE(form.FileTypes->item(10)->flags() & Qt::ItemIsUserTristate);
  EXPECT_FALSE(form.FileTypes->item(12)->flags() & Qt::ItemIsUserTristate);
}

TEST_F(FrmSettingsTest, AssociatingWritesMimeGlobsForCheckedItemsOnly) {
  const fs::path dataHome = testing_support::TestHome() / "xdg-data";
  // Has to come before the association, since the MIME files go below this folder. It keeps the
  // test out of the user's own data directory.
  ASSERT_EQ(setenv("XDG_DATA_HOME", dataHome.c_str(), 1), 0);
  TFrmSettings form;
  int sounds = 0;
  form.OnDoneSound = [&] { ++sounds; };
  // .fa stays grey (untouched); .gen is checked but no kind knows it.
  form.FileTypes->item(11)->setCheckState(Qt::Checked);
  // The result is empty although .gen was checked and matched no kind, so an unknown extension is
  // skipped without being reported here.
  EXPECT_TRUE(form.AssociateWeltoWith().empty());
  EXPECT_EQ(sounds, 1);

  const std::string ab1 = testing_support::ReadFileBytes(foundation::AssociationMimeFile(".ab1"));
  EXPECT_NE(ab1.find("<glob pattern=\"*.ab1\"/>"), std::string::npos) << ab1;
  EXPECT_TRUE(fs::exists(foundation::AssociationMimeFile(".scf")));
  EXPECT_FALSE(fs::exists(foundation::AssociationMimeFile(".fa")));
  EXPECT_FALSE(fs::exists(foundation::AssociationMimeFile(".gen")));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // file lies below dataHome.
  EXPECT_TRUE(
      fs::path(foundation::AssociationMimeFile(".ab1")).string().rfind(dataHome.string(), 0) == 0);

  // Unchecking removes the extension; with sounds off nothing plays.
  form.FileTypes->item(0)->setCheckState(Qt::Unchecked);
  form.chkSounds->setChecked(false);
  form.AssociateWeltoWith();
  EXPECT_FALSE(fs::exists(foundation::AssociationMimeFile(".scf")));
  EXPECT_EQ(sounds, 1);
}

} // namespace
} // namespace dnawelto
