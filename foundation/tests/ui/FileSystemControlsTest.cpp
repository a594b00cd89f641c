/*
 * Drives the file list, filter, folder list, path edit and drive widgets from outside, through
 * setters, clicks and key events sent straight to them, and compares what they show with real
 * files written under the test home. Most tests start from the same four sample files, so the
 * expected indices and counts follow from that set. Message boxes are captured by a recording
 * interaction object, and program starts by a replaced launcher, so no test waits for a user or
 * opens a desktop window. The later tests attach lists to the path edit and check that one typed
 * path reaches them.
 */
#include "foundation/csExecuteShell.h"
#include "foundation/ui/DiskDrives.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvEdit.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvPathEdit.h"
#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

using namespace foundation;
namespace fs = std::filesystem;

namespace {

// Adds the trailing slash with which the widgets report folders. Pass a path without one, or the
// result ends in two slashes and the comparisons fail.
std::string Folder(const fs::path& path) { return path.string() + "/"; }

// Trims each entry, so padding in front of a name does not matter to the comparisons. A test that
// cares about indentation has to read the item text itself.
QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i)
    items << list.item(i)->text().trimmed();
  return items;
}

// A folder with a few files: b.fasta, A.FASTA, c.txt, notes.md.
fs::path SampleFolder() {
  // A second call writes the same four names again, so it also brings back a file that was deleted
  // in between.
  for (const char* name : {"b.fasta", "A.FASTA", "c.txt", "notes.md"})
    testing_support::WriteTestFile(std::string("files/") + name, "x");
  return testing_support::TestHome() / "files";
}

} // namespace

TEST(TFileListBox, ShowsOnlyFilesMatchingItsMask) {
  const fs::path folder = SampleFolder();
  TFileListBox list;
  list.SetDirectory(folder.string());
  EXPECT_EQ(Items(list), QStringList({"A.FASTA", "b.fasta", "c.txt", "notes.md"}));
  list.SetMask("*.fasta");
  // The mask ignores case: the lower-case pattern also admits A.FASTA.
  EXPECT_EQ(Items(list), QStringList({"A.FASTA", "b.fasta"}));
  // A semicolon separates alternative patterns. The new mask replaces the former one instead of
  // narrowing it, which is why c.txt is back although "*.fasta" had excluded it.
  list.SetMask("*.txt;*.md");
  EXPECT_EQ(Items(list), QStringList({"c.txt", "notes.md"}));
}

TEST(TFilterComboBox, GivesItsFileListTheSelectedMask) {
  const fs::path folder = SampleFolder();
  TFileListBox list;
  list.SetDirectory(folder.string());
  TFilterComboBox filter;
  // Descriptions and masks alternate between the bars, so the four parts make two entries and
  // index 1 is the "*.txt" pair.
  filter.SetFilter("All files (*.*)|*.*|Text (*.txt)|*.txt");
  filter.SetFileList(&list);
  filter.setCurrentIndex(1);
  EXPECT_EQ(filter.Mask(), "*.txt");
  EXPECT_EQ(Items(list), QStringList({"c.txt"}));
  // Each description/mask pair becomes "description (patterns)", semicolons inside a mask turn
  // into spaces, and the pairs are joined by two semicolons, the form Qt file dialogs expect.
  EXPECT_EQ(QtFileFilter("Sequences|*.fasta;*.fa|All|*.*"), "Sequences (*.fasta *.fa);;All (*.*)");
}

TEST(TQuarnFileList, SelectsByNameIgnoringCaseAndMovesTheSelection) {
  TQuarnFileList list;
  list.SetDirectory(SampleFolder().string());
  std::vector<std::pair<int, int>> moves;
  list.OnChangeEx = [&](QObject*, int current, int previous) {
    moves.push_back({current, previous});
  };
  // Only the last part of the path is used for the match: the folder differs and the case too, yet
  // the entry c.txt is selected under its own spelling.
  list.SelectItem("/elsewhere/C.TXT");
  EXPECT_EQ(list.SelectedItem(), "c.txt");
  EXPECT_EQ(list.FileName(), Folder(SampleFolder()) + "c.txt");
  moves.clear();
  EXPECT_TRUE(list.MoveSelectionUp());
  EXPECT_EQ(list.SelectedItem(), "b.fasta");
  ASSERT_FALSE(moves.empty());
  // c.txt stands at index 2 and b.fasta at 1, so the handler gets (1, 2), the new index first.
  // Only the last report is compared, so earlier ones from the same move would do no harm.
  EXPECT_EQ(moves.back(), std::make_pair(1, 2));

  int changes = 0;
  list.OnChange = [&](QObject*) { ++changes; };
  list.SelectItem(0);
  list.SelectItem(0);
  EXPECT_EQ(changes, 2); // selecting the current item again still reports it
  moves.clear();
  // Index 0 has nothing above it: the move returns false, and the handler is not called at all.
  EXPECT_FALSE(list.MoveSelectionUp());
  EXPECT_TRUE(moves.empty());
  list.SelectItem(3);
  EXPECT_FALSE(list.MoveSelectionDwn());
  // Four files give the valid indices 0 to 3. One past the end and -1 raise an assertion instead
  // of being clamped.
  EXPECT_THROW(list.SelectItem(4), platform::EAssertionFailed);
  EXPECT_THROW(list.SelectItem(-1), platform::EAssertionFailed);
}

TEST(TQuarnFileList, DeletingKeepsTheEntryWhileTheFileStillExists) {
  platform::ScopedRecordingUI ui;
  const fs::path folder = SampleFolder();
  TQuarnFileList list;
  list.SetDirectory(folder.string());
  list.SelectItem("c.txt");

  // Replaces the step that moves a file to the trash. A false result means the file is still
  // there, so the entry and the selection must stay and the user must be told.
  list.TrashFile = [](const std::string&, bool) { return false; }; // refused
  list.DeleteCurrentFile();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "File not deleted.\r\n" + Folder(folder) + "c.txt");
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.SelectedItem(), "c.txt");

  // The handlers are set after the refused attempt, so the counters cover just the deletion that
  // succeeds.
  int before = 0;
  int after = 0;
  list.OnBeforeDelete = [&](QObject*) { ++before; };
  list.OnAfterDelete = [&](QObject*) { ++after; };
  // Deletes outright instead of using the desktop's trash. fs::remove gives true only if there was
  // something to remove.
  list.TrashFile = [](const std::string& path, bool) { return fs::remove(path); };
  list.DeleteCurrentFile();
  EXPECT_FALSE(fs::exists(folder / "c.txt"));
  EXPECT_EQ(Items(list), QStringList({"A.FASTA", "b.fasta", "notes.md"}));
  EXPECT_EQ(list.SelectedItem(), "notes.md"); // the entry now at the old index
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
}

TEST(TQuarnFileList, DeleteKeyMovesTheFileToTheTrash) {
  platform::ScopedRecordingUI ui;
  const fs::path folder = SampleFolder();
  TQuarnFileList list;
  list.SetDirectory(folder.string());
  list.SetDelShowConfirm(false);
  list.SelectItem("notes.md");
  // Just a release is sent, with no press before it: the list acts when the key comes up. With the
  // confirmation switched off nothing asks first.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&list, &release);
  EXPECT_FALSE(fs::exists(folder / "notes.md"));
  EXPECT_EQ(list.Count(), 3);
  // notes.md was the last entry, at index 3. After the deletion index 3 is gone, so the selection
  // falls back to the new last entry, index 2.
  EXPECT_EQ(list.SelectedItem(), "c.txt");
}

TEST(TQuarnDirListBox, HidesHiddenFoldersOnRequestAndNeverListsSystemVolumeInformation) {
  for (const char* name :
       {"tree/Beta/x", "tree/alpha/x", "tree/.cache/x", "tree/System Volume Information/x"})
    testing_support::WriteTestFile(name, "");
  TQuarnDirListBox list;
  list.SetDirectory((testing_support::TestHome() / "tree").string());
  QStringList items = Items(list);
  // Compares just the last three entries, because the ones above them depend on where the test
  // home lies. The order ignores case; a plain byte order would put Beta before alpha.
  EXPECT_EQ(items.mid(items.size() - 3), QStringList({".cache", "alpha", "Beta"}));
  EXPECT_FALSE(items.contains("System Volume Information"));
  EXPECT_EQ(list.currentItem()->text().trimmed(), "tree");
  list.SetShowHidden(false);
  items = Items(list);
  EXPECT_EQ(items.mid(items.size() - 2), QStringList({"alpha", "Beta"}));
  EXPECT_FALSE(items.contains(".cache"));
  EXPECT_EQ(list.DirectoryTrail(), Folder(testing_support::TestHome() / "tree"));
}

TEST(TQuarnPathEdit, ChecksThePathAsItIsTyped) {
  platform::ScopedRecordingUI ui;
  TQuarnPathEdit edit;
  EXPECT_EQ(edit.PathHasValidChars(), "The path is empty!");

  // For folder input the edit appends the slash before it checks the length, and the message
  // quotes the path in that longer form.
  const std::string longPath = "/" + std::string(247, 'a'); // 248 characters, 249 with '/'
  edit.SetPath(longPath);
  EXPECT_EQ(edit.PathHasValidChars(), "Path is too long: \r\n" + longPath + "/");
  // Shows in a message box the complaint that PathHasValidChars merely returns. The single
  // recorded box proves that the earlier checks were silent.
  EXPECT_FALSE(edit.PathIsValidMsg());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Path is too long: \r\n" + longPath + "/");
  EXPECT_FALSE(edit.btnCreate->isEnabled());

  // Each letter takes two bytes in UTF-8, and Linux file systems commonly limit a single name to
  // 255 bytes, so the length has to be measured in bytes and per name.
  std::string greekName; // 130 characters, 260 bytes: short enough a path, too long a name
  for (int i = 0; i < 130; ++i)
    greekName += "\u03B1";
  edit.SetInputType(itFile);
  edit.SetPath("/tmp/" + greekName);
  EXPECT_EQ(edit.PathHasValidChars(), "Path is too long: \r\n/tmp/" + greekName);
  edit.SetInputType(itFolder);

  // The colon and the bar are refused with different messages, so the two texts must not be
  // merged.
  edit.SetPath("/tmp/a:b");
  EXPECT_EQ(edit.PathHasValidChars(), "The path has invalid characters!");
  edit.SetPath("/tmp/a|b");
  EXPECT_EQ(edit.PathHasValidChars(), "Invalid characters in path!");

  // Two levels are missing, "new" and "folder" inside it, so the create button has to make the
  // parent as well.
  const fs::path missing = testing_support::TestHome() / "new" / "folder";
  edit.SetPath(missing.string());
  // The characters are fine, so this check has no complaint; that the folder is absent is reported
  // by PathIsValid alone. The create button is enabled in exactly this state.
  EXPECT_EQ(edit.PathHasValidChars(), "");
  EXPECT_EQ(edit.PathIsValid(), "Folder does not exist: " + Folder(missing));
  EXPECT_TRUE(edit.btnCreate->isEnabled());
  EXPECT_EQ(edit.edtPath->palette().color(QPalette::Base), ToQColor(kLightRed));

  edit.btnCreate->click();
  EXPECT_TRUE(fs::is_directory(missing));
  EXPECT_EQ(edit.PathIsValid(), "");
  EXPECT_EQ(edit.edtPath->palette().color(QPalette::Base), ToQColor(kLightGreen));
  EXPECT_EQ(edit.Path(), Folder(missing));
}

TEST(TQuarnPathEdit, FileInputChecksTheNameAndCreatesAnEmptyFile) {
  platform::ScopedRecordingUI ui;
  TQuarnPathEdit edit;
  edit.SetInputType(itFile);
  edit.SetPath((testing_support::TestHome() / "bad?name.txt").string());
  EXPECT_EQ(edit.PathHasValidChars(), "The path has invalid characters!");
  const fs::path file = testing_support::TestHome() / "made.txt";
  edit.SetPath(file.string());
  EXPECT_EQ(edit.Path(), file.string()); // no trailing delimiter for files
  // In file mode a name that does not exist yet is no error, unlike a missing folder in folder
  // mode.
  EXPECT_EQ(edit.PathIsValid(), "");
  edit.btnCreate->click();
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(TQuarnPathEdit, KeepsAttachedListsOnTheTypedFolder) {
  const fs::path folder = SampleFolder();
  TQuarnPathEdit edit;
  TQuarnFileList files;
  TQuarnDirListBox folders;
  int folderChanges = 0;
  int pathChanges = 0;
  folders.OnChange = [&](QObject*) { ++folderChanges; };
  edit.OnPathChanged = [&](QObject*) { ++pathChanges; };
  edit.SetFileListBox(&files);
  edit.SetDirectory(&folders);
  edit.SetPath(folder.string());
  EXPECT_EQ(files.Count(), 4);
  EXPECT_EQ(folders.Directory(), Folder(folder));
  // If this event fired, a handler that writes the folder back into the edit could start a loop.
  EXPECT_EQ(folderChanges, 0); // set without its event
  EXPECT_EQ(pathChanges, 1);
}

TEST(TQuarnPathEdit, ExploreShowsTheFileOrFolderThroughTheDesktopOpener) {
  platform::ScopedRecordingUI ui;
  std::vector<std::vector<std::string>> opened;
  // Records the argument list and reports a successful start, so no program runs.
  SetProgramLauncher([&](const std::vector<std::string>& argv, const fs::path&, int&) {
    opened.push_back(argv);
    return true;
  });
  const fs::path folder = SampleFolder();
  TQuarnPathEdit edit;
  edit.btnExplore->click();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "No file/folder selected!");
  edit.SetPath(folder.string());
  edit.btnExplore->click();
  edit.SetInputType(itFile);
  edit.SetPath((folder / "c.txt").string());
  edit.btnExplore->click();
  // The lambda refers to a local vector, so it is taken back while that vector still exists.
  SetProgramLauncher(nullptr);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", Folder(folder)}));
  // For a file the folder that holds it is opened, here without the trailing slash that folder
  // input carries.
  EXPECT_EQ(opened[1], (std::vector<std::string>{"xdg-open", folder.string()}));
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

TEST(TDiskDriveCombo, ListsMountedVolumesOfTheViewedTypes) {
  TDiskDriveCombo combo;
  combo.UpdateDrives();
  for (int i = 0; i < combo.count(); ++i)
    EXPECT_FALSE(combo.itemData(i).toString().isEmpty());
  // An empty set of types clears the list at once, with no call to UpdateDrives.
  combo.SetViewDrivesType({});
  EXPECT_EQ(combo.count(), 0);
  QStorageInfo root("/");
  combo.SetDisplaySysName(false);
  combo.SetDisplayLabel(false);
  combo.SetTextCase(tcUpperCase);
  EXPECT_EQ(combo.ItemText(root), (root.rootPath() + " ").toUpper());
  combo.SetDisplaySysName(true); // the system's own name, case and brackets as they are
  EXPECT_EQ(combo.ItemText(root), root.displayName());
}
