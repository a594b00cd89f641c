// The PHAST and IMG task panels.
#include "MainWindowFixture.h"

#include "apps/pipeline/PhastBuild.h"
#include "apps/pipeline/PhastSend.h"
#include "apps/pipeline/TaskImgSplit.h"
#include "apps/pipeline/ui/FormEPhstBld.h"
#include "apps/pipeline/ui/FormEPhstSend.h"
#include "apps/pipeline/ui/FormIMGSplit.h"
#include "foundation/ui/cvEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>

using namespace pipeline_test;

namespace {

class PhastImgPanels : public MainWindowFixture {
protected:
  // Clearing after the window has opened keeps what was recorded during its start out of a test's
  // own checks.
  void SetUp() override {
    OpenWindow();
    ui.Clear();
  }
};

TEST_F(PhastImgPanels, JobPanelsShowTheProjectsJobsFolderAndCleanTypedNames) {
  auto& build = static_cast<pipeline::TPhastBuild&>(AddPrimary("Phast Job Builder"));
  // Both fields are changed behind the panel's back, so ShowTaskParams has to bring them in. The
  // folder outside the project must give way to Jobs/ under the new project path.
  build.JobsFolder = "/elsewhere/Jobs/";
  build.ProjectPath = Project("other/");
  form->ShowTaskParams();
  auto* panel = dynamic_cast<pipeline::TfrmPhastBld*>(form->Panels().Shown());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->edtJobsOutDir->text().toStdString(), Project("other/") + "Jobs/");
  // A question mark cannot stay in the folder name and becomes a space: "new?jobs" is stored as
  // "new jobs".
  panel->edtJobsOutDir->setText(QString::fromStdString(Project("new?jobs")));
  EXPECT_EQ(build.JobsFolder, Project("new jobs"));
  EXPECT_EQ(build.MinSeqLength, 8000);
  panel->btnCreate->click();
  // The folder created is the one the task stores.
  EXPECT_TRUE(std::filesystem::is_directory(Project("new jobs")));

  auto& send = static_cast<pipeline::TPhastSend&>(AddPrimary("Phast Send Jobs"));
  auto* sender = dynamic_cast<pipeline::TfrmPhastSend*>(form->Panels().Shown());
  ASSERT_NE(sender, nullptr);
  // Adding the task is enough to fill in the default folder; nothing has been typed yet.
  EXPECT_EQ(send.JobsFolder, send.ProjectPath + "Jobs/");
  sender->spnCheckServer->setValue(200);
  sender->spnMaxJobs->setValue(3);
  EXPECT_EQ(send.JobInterval, 200);
  EXPECT_EQ(send.MaxJobs, 3);
}

TEST_F(PhastImgPanels, ImgPathsReachTheTaskAtTheNextClick) {
  auto& img = static_cast<pipeline::TTaskIMG&>(AddPrimary("IMG Genome Importer"));
  auto* panel = dynamic_cast<pipeline::TfrmIMGSplit*>(form->Panels().Shown());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->grpSettings->title(), "IMG Genome Importer");
  panel->edtOutDir->setText("scaffolds");
  panel->edtCSV1->setText("genomes.csv");
  // Typed paths are not stored on each edit here, unlike the spin boxes of the send panel, so the
  // task still holds its default.
  EXPECT_EQ(img.CSV1, "Taxontable.csv");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The press goes straight to the group box, and handling it is what copies the edits into the
  // task.
  QCoreApplication::sendEvent(panel->grpSettings, &press);
  EXPECT_EQ(img.CSV1, "genomes.csv");
  // The stored folder gains a trailing slash: "scaffolds" becomes "scaffolds/".
  EXPECT_EQ(img.OutputDir, "scaffolds/");
  panel->edtHuge->setText("big.fna");
  // The box starts checked, so this click switches splitting off. The same click stores the file
  // name typed before it, which is kept although its field is now disabled.
  panel->chkSplitHuge->click();
  EXPECT_FALSE(panel->edtHuge->isEnabled());
  EXPECT_FALSE(img.SplitHuge);
  EXPECT_EQ(img.HugeFastaFile, "big.fna");
}

} // namespace
