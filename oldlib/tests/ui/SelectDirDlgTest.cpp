/*
 * Drives TSelectDirDlg through its edit fields and click handlers, without running it modally, and
 * checks the folders on disk and the value of Directory(). ScopedRecordingUI collects the boxes
 * and gives the queued answers.
 */
#include "oldlib/ui/SelectDirDlg.h"

#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>

using namespace oldlib;
using testing_support::TestHome;
namespace fs = std::filesystem;

TEST(SelectDirDlg, TypingAPathCreatesNothingUntilOk) {
  platform::ScopedRecordingUI ui;
  TSelectDirDlg dialog;
  dialog.SetDirectory(TestHome().string());
  EXPECT_EQ(dialog.Directory(), TestHome().string() + "/");
  dialog.edtDirectory->clear();
  const std::string typed = (TestHome() / "deep/er/folder").string();
  // Key events are needed because textEdited, which starts the navigation, is not emitted by
  // setText or clear.
  for (const QChar ch : QString::fromStdString(typed)) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(dialog.edtDirectory, &press);
  }
  // Typing passes through folders that exist, where GoTo rewrites the field; the text must come
  // back as typed each time.
  ASSERT_EQ(dialog.edtDirectory->text().toStdString(), typed);
  // No folder for each prefix typed ("/d", "/de", ...).
  EXPECT_FALSE(fs::exists(TestHome() / "d"));
  EXPECT_FALSE(fs::exists(TestHome() / "deep"));
  dialog.OKButtonClick();
  EXPECT_TRUE(fs::is_directory(TestHome() / "deep/er/folder"));
  EXPECT_EQ(dialog.Directory(), typed + "/");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(SelectDirDlg, PromptAsksBeforeCreatingAndCreateFolderMakesOne) {
  platform::ScopedRecordingUI ui;
  TSelectDirDlg dialog;
  dialog.SetDirectory(TestHome().string());
  dialog.Prompt = true;
  // Queued ahead, since the box is answered inside OKButtonClick.
  ui.QueueAnswer(platform::IDNO);
  dialog.edtDirectory->setText(QString::fromStdString((TestHome() / "asked").string()));
  dialog.OKButtonClick();
  EXPECT_FALSE(fs::exists(TestHome() / "asked"));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "The specified directory does not exist. Create it?");

  dialog.edtNewFolder->setText("New folder");
  // The refused OK left the current folder unchanged, so the new one is made directly in
  // TestHome().
  dialog.btnCreateClick();
  EXPECT_TRUE(fs::is_directory(TestHome() / "New folder"));
  EXPECT_EQ(dialog.Directory(), (TestHome() / "New folder").string() + "/");
  // A name that would leave the folder is refused.
  dialog.edtNewFolder->setText("../x");
  dialog.btnCreateClick();
  EXPECT_FALSE(fs::exists(TestHome() / "x"));
}
