// The merge window: each window keeps its own choice of files.
#include "apps/pipeline/ui/FormMerge.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// Two windows are alive at once and take turns, so a file list shared between them would put the
// wrong sequence into an output.
TEST(MergeWindow, TwoWindowsMergeTheirOwnFiles) {
  platform::ScopedRecordingUI ui;
  const std::string a = WriteTestFile("a.fa", ">a\n" + std::string(40, 'A') + "\n").string();
  const std::string c = WriteTestFile("c.fa", ">c\n" + std::string(40, 'C') + "\n").string();
  pipeline::TfrmMerge first, second;
  // Takes the place of the file dialog; an empty list stands for a cancelled one.
  first.ChooseFiles = [&] { return std::vector<std::string>{a}; };
  second.ChooseFiles = [&] { return std::vector<std::string>{c}; };
  first.btnMergeInputClick();
  second.btnMergeInputClick();
  // A cancelled choice keeps the last one.
  first.ChooseFiles = [] { return std::vector<std::string>{}; };
  first.btnMergeInputClick();
  EXPECT_TRUE(first.btnBuildFasta->isEnabled());

  // The test never creates "out", so the merge has to make the folder.
  first.edtOutput->setText(QString::fromStdString((TestHome() / "out/first.fa").string()));
  first.btnBuildFasta->click();
  // The input has bare line feeds, the merged file has CR LF.
  EXPECT_EQ(ReadFileBytes(TestHome() / "out/first.fa"), ">a\r\n" + std::string(40, 'A') + "\r\n");
  // A finished merge switches off its own button, while the second window can still build.
  EXPECT_FALSE(first.btnBuildFasta->isEnabled());
  second.edtOutput->setText(QString::fromStdString((TestHome() / "second.fa").string()));
  second.btnBuildFasta->click();
  EXPECT_EQ(ReadFileBytes(TestHome() / "second.fa"), ">c\r\n" + std::string(40, 'C') + "\r\n");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST(MergeWindow, VanishedInputIsNamedAndLeftOut) {
  platform::ScopedRecordingUI ui;
  const std::string a = WriteTestFile("keep.fa", ">k\n" + std::string(40, 'G') + "\n").string();
  const std::string gone = (TestHome() / "gone.fa").string();
  pipeline::TfrmMerge window;
  // The missing file comes first, which shows that the merge goes on to the files after it.
  window.ChooseFiles = [&] { return std::vector<std::string>{gone, a}; };
  window.btnMergeInputClick();
  window.edtOutput->setText(QString::fromStdString((TestHome() / "merged.fa").string()));
  window.btnBuildFasta->click();
  EXPECT_EQ(ReadFileBytes(TestHome() / "merged.fa"), ">k\r\n" + std::string(40, 'G') + "\r\n");
  // One box for the one missing file; the merge itself adds none.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "File does not exist!\r\n" + gone);
}
