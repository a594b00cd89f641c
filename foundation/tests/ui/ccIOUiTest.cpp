/*
 * Drives the load, save and folder prompts through Qt file dialogs, and checks the helpers that
 * work out their filter and starting folder. A prompt blocks in a modal loop, so each answer is
 * queued before the prompt is called and runs inside that loop. The path argument is both input
 * and result. The last test follows a choice on into the application object, which keeps its
 * folder as the last used one.
 */
#include "foundation/ui/ccIOUi.h"

#include "foundation/ccAppData.h"

#include "platform/UserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

using namespace foundation;
using testing_support::TestHome;

namespace {

// Answers the next file dialog with a choice (or cancels it when Choice is empty).
void AnswerNextDialog(const QString& choice) {
  // A zero-delay timer still waits for an event loop, so this runs once the prompt has opened its
  // dialog. Queue it before the prompt: afterwards would be too late, as the prompt blocks.
  QTimer::singleShot(0, [choice] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (choice.isEmpty()) return dialog->reject();
    dialog->selectFile(choice);
    QMetaObject::invokeMethod(dialog, "accept"); // protected, but a slot
  });
}

} // namespace

TEST(ccIOUi, FiltersBecomeQtFilters) {
  EXPECT_EQ(QtFilterOf("All files (*.*)|*.*"), "All files (*)");
  EXPECT_EQ(QtFilterOf("Chromatograms|*.ab1;*.scf|Text (*.txt)|*.txt"),
            "Chromatograms (*.ab1 *.scf);;Text (*.txt)");
  EXPECT_EQ(QtFilterOf(""), "All files (*)");
}

TEST(ccIOUi, InitialFolder) {
  const auto file = testing_support::WriteTestFile("docs/a.txt", "x");
  EXPECT_EQ(InitialFolderOf(file.string()), (TestHome() / "docs/").string());
  // A path that is itself a folder is kept and gains the trailing slash; it is not cut back to its
  // parent as a file path is.
  EXPECT_EQ(InitialFolderOf((TestHome() / "docs").string()), (TestHome() / "docs/").string());
  platform::SetApplicationTitle("Tester");
  EXPECT_EQ(InitialFolderOf("").string(), (TestHome() / ".config/Tester/").string());
}

TEST(ccIOUi, DialogsHandBackTheChoice) {
  const auto file = testing_support::WriteTestFile("docs/a.txt", "x");
  std::string chosen = file.string();
  AnswerNextDialog(QString::fromStdString(file.string()));
  EXPECT_TRUE(PromptToLoadFile(chosen));
  EXPECT_EQ(chosen, file.string());

  std::string target = (TestHome() / "docs/new").string();
  AnswerNextDialog(QString::fromStdString(target));
  // The chosen name has no extension, so the default one is added: docs/new comes back as
  // docs/new.txt.
  EXPECT_TRUE(PromptToSaveFile(target, "Text|*.txt", "txt"));
  EXPECT_EQ(target, (TestHome() / "docs/new.txt").string());

  std::string folder = TestHome().string();
  // An empty answer cancels the dialog, which must leave the caller's folder untouched.
  AnswerNextDialog("");
  EXPECT_FALSE(SelectFolder(folder, "Pick"));
  EXPECT_EQ(folder, TestHome().string());
  AnswerNextDialog(QString::fromStdString((TestHome() / "docs").string()));
  EXPECT_TRUE(SelectFolder(folder, "Pick"));
  EXPECT_EQ(folder, (TestHome() / "docs/").string());
}

TEST(ccIOUi, ChoicesBecomeTheProgramsLastUsedFolder) {
  testing_hooks::ForgetAppDataConstructed();
  auto owned = std::make_unique<TAppData>("DialogProgram", "DialogProgram.Class");
  TAppData& app = *owned;
  EXPECT_EQ(InitialFolderOf("").string(), app.AppDataFolder());

  const auto file = testing_support::WriteTestFile("picked/a.txt", "x");
  std::string chosen;
  AnswerNextDialog(QString::fromStdString(file.string()));
  ASSERT_TRUE(PromptToLoadFile(chosen));
  EXPECT_EQ(app.LastUsedFolder(), (TestHome() / "picked/").string());

  std::string target = (TestHome() / "saved/b.txt").string();
  std::filesystem::create_directories(TestHome() / "saved");
  AnswerNextDialog(QString::fromStdString(target));
  ASSERT_TRUE(PromptToSaveFile(target));
  EXPECT_EQ(app.LastUsedFolder(), (TestHome() / "saved/").string());
  // Destroy the object before resetting the hook, so that later tests can construct their own.
  owned.reset();
  testing_hooks::ForgetAppDataConstructed();
}
