/*
 * Checks the message boxes, beeps and path tests of the services without showing anything. Each
 * test first creates a ScopedRecordingUI, which collects what the calls after it would show or
 * sound. The expectations then read that record by index, so the order of the calls matters.
 */
#include "foundation-legacy/FoundationServices.h"

#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace legacy;
using testing_support::TestHome;

TEST(MessageBoxes, CaptionedWithTheProgramsShortName) {
  platform::ScopedRecordingUI ui;
  const std::string program = "foundation_legacy_core_tests";
  ASSERT_EQ(ProgramShortName(), program);
  // An empty text shows no box, so the indexes below start at the next call.
  ShowError("");
  ShowWarning("");
  ShowInfo("");
  EXPECT_TRUE(ui.Boxes().empty());
  // The word CRLF and the blanks around it become one line break.
  ShowError("First. CRLF Second.");
  ShowWarning("w");
  ShowInfo("text", "Title");
  ShowInfo("plain");
  ASSERT_EQ(ui.Boxes().size(), 4u);
  EXPECT_EQ(ui.Boxes()[0].text, "First.\r\nSecond.");
  EXPECT_EQ(ui.Boxes()[0].caption, program + " - Error");
  EXPECT_EQ(ui.Boxes()[0].flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
  EXPECT_EQ(ui.Boxes()[1].caption, program + " - Warning");
  // A title goes above the text, parted by an empty line; the caption stays the program name.
  EXPECT_EQ(ui.Boxes()[2].text, "Title\r\n\r\ntext");
  EXPECT_EQ(ui.Boxes()[2].caption, program);
  EXPECT_EQ(ui.Boxes()[3].text, "plain");
  EXPECT_EQ(ui.Boxes()[3].flags & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
}

TEST(MessageBoxes, TheEndSignalIsTwoTones) {
  platform::ScopedRecordingUI ui;
  BeepDone();
  EXPECT_EQ(ui.Beeps(), (std::vector<platform::RecordedBeep>{{1100, 120}, {16000, 70}}));
}

TEST(FoundationServices, ExistenceTestsTellWhatIsWrong) {
  platform::ScopedRecordingUI ui;
  EXPECT_TRUE(FolderExistsMsg(TestHome()));
  // The trailing blank is kept as part of the path, so no such folder is found.
  EXPECT_FALSE(FolderExistsMsg(TestHome().string() + "/ "));
  EXPECT_FALSE(FolderExistsMsg(""));
  EXPECT_FALSE(FolderExistsMsg("relative/none"));
  EXPECT_FALSE(FileExistsMsg(""));
  EXPECT_FALSE(CanWriteToFolderMsg(TestHome() / "no" / "folder" / "file"));
  // Six calls give five boxes: the folder that exists adds none.
  ASSERT_EQ(ui.Boxes().size(), 5u);
  EXPECT_EQ(ui.Boxes()[0].text, "Folder does not exist:\r\n" + TestHome().string() + "/ ");
  EXPECT_EQ(ui.Boxes()[1].text, "No folder specified!");
  EXPECT_EQ(ui.Boxes()[1].flags & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
  EXPECT_EQ(ui.Boxes()[2].text, "A relative path was provided instead of a full path!\r\n"
                                "relative/none");
  EXPECT_EQ(ui.Boxes()[3].text, "No file specified!");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(ui.Boxes()[4].text.rfind("Cannot write to \"", 0), 0u);
}
