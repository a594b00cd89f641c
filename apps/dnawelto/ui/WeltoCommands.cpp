/*
 * Holds the main window's commands in a form that needs no window: dialog filters, program starts,
 * help pages and file drops. Programs are found by turning a name into a path in the suite folder
 * and checking the execute right before the start. Page addresses come from the INI file, and a
 * missing one leads to a message instead of a browser. The drop handlers decide what to do with
 * the paths and act on the program through the callbacks in RDropActions, which may be left unset.
 */
#include "apps/dnawelto/ui/WeltoCommands.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccINIFile.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteProc.h"
#include "foundation/csExecuteShell.h"
#include "platform/Assert.h"
#include "sequence/QuarnDNA.h"

#include <array>

#include <unistd.h>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {

// Macros rather than constants, because the filters below are built by joining adjacent string
// literals at compile time.
#define WELTO_FASTA_MASKS "*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta"
#define WELTO_PLAIN_MASKS WELTO_FASTA_MASKS ";*.seq;*.txt;*.gb;*.gen;*.GbWithParts"
#define WELTO_ABI_MASKS "*.ABI;*.Ab;*.Ab1;*.ab!"
#define WELTO_CHROMA_MASKS "*.SCF;" WELTO_ABI_MASKS

// Indexed by TOpenKind, so the entries must stay in the order of that enum: okProject is 0 and
// okSample is 5. In each filter, descriptions and masks alternate, separated by "|"; a missing
// separator would shift all pairs after it.
const std::array<ROpenCommand, 6> kOpenCommands = {{
    {"Open project", "DNA Welto projects|*.WeltoProj"},
    {"Open ABI file",
     "ABI chromatograms|" WELTO_ABI_MASKS "|Chromatograms (ABI, SCF)|" WELTO_CHROMA_MASKS},
    {"Open SCF file", "SCF chromatograms|*.SCF|Chromatograms (ABI, SCF)|" WELTO_CHROMA_MASKS},
    {"Open FASTA file",
     "FASTA files|" WELTO_FASTA_MASKS
     "|SEQ files|*.seq|Plain sequences (FASTA, SEQ, TXT, GBK)|" WELTO_PLAIN_MASKS},
    {"Open SEQ file", "SEQ files|*.seq|FASTA files|" WELTO_FASTA_MASKS
                      "|Plain sequences (FASTA, SEQ, TXT, GBK)|" WELTO_PLAIN_MASKS},
    {"Open sample files",
     "All supported files|" WELTO_CHROMA_MASKS ";" WELTO_PLAIN_MASKS
     ";*.WeltoProj|DNA Welto projects|*.WeltoProj|Chromatograms (ABI, SCF)|" WELTO_CHROMA_MASKS
     "|ABI chromatograms|" WELTO_ABI_MASKS "|SCF chromatograms|*.SCF|Plain sequences (FASTA, SEQ, "
     "TXT, GBK)|" WELTO_PLAIN_MASKS "|FASTA files|" WELTO_FASTA_MASKS
     "|SEQ files|*.seq|GenBank files|*.gb;*.gen;*.GbWithParts"},
}};

// A program file we may start: a regular file with the execute right.
bool CanExecute(const fs::path& program) {
  // With the error code a missing path gives false instead of an exception. The regular-file test
  // is needed too, since folders commonly carry the execute right.
  std::error_code ec;
  return fs::is_regular_file(program, ec) && access(program.c_str(), X_OK) == 0;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void Call(const std::function<void(const std::string&)>& action, const std::string& value) {
  // Calling an empty std::function throws std::bad_function_call, so an unset action is skipped
  // here.
  if (action) action(value);
}

void Call(const std::function<void()>& action) {
  if (action) action();
}

// Each drop handler calls this first, because it goes on to read Entries.front(), which an empty
// list does not have.
void AssertSomeDropped(const std::vector<std::string>& Entries) {
  platform::Assert(!Entries.empty(), "Dropping files. Invalid number of files.");
}

} // namespace

// at() throws std::out_of_range for a value outside the table, where plain indexing would read
// past it.
const ROpenCommand& OpenCommandOf(TOpenKind Kind) { return kOpenCommands.at(Kind); }

fs::path ProgramsFolder() { return fs::path(foundation::TAppData::CurFolder()); }

fs::path SiblingSuiteFolder(const fs::path& Folder) { return Folder; }

fs::path SuiteProgramPath(const std::string& ExeName, const fs::path& Folder) {
  fs::path name(ExeName);
  // Only the exact lower-case extension is dropped: "Varnex.exe" becomes "Varnex" in Folder, while
  // a name with another extension or none is kept whole.
  if (name.extension() == ".exe") name.replace_extension();
  return Folder / name;
}

bool StartSuiteProgram(const std::string& ExeName, const fs::path& Folder) {
  const fs::path program = SuiteProgramPath(ExeName, Folder);
  // Checked before the start so that the user sees the full path that was tried. After that, the
  // result of RunProgram is passed on as it is.
  if (!CanExecute(program)) {
    foundation::ShowError("Cannot execute file \r\n" + program.string());
    return false;
  }
  return foundation::RunProgram({program.string()});
}

// True means that the program itself was started. The fallback returns false even when the order
// page opens.
bool StartTarifex(const fs::path& Folder) {
  const fs::path program = SuiteProgramPath("Tarifex.exe", Folder);
  if (CanExecute(program)) return foundation::RunProgram({program.string()});
  foundation::ShowWarning(
      "'Tarifex.exe' tool was not found. Please download it from our web site.");
  OpenWebPage("Order");
  return false;
}

void ShowCommandLineTool(const fs::path& Folder) {
  const fs::path tool = SuiteProgramPath(kCommandLineToolName, Folder);
  foundation::ShowInfo("This tool is the command line version of DNA Sequence Assembler. Use it "
                       "to perform DNA sequence assembly from your own (Windows/Linux) console "
                       "scripts.\r\n\r\nTool location: " +
                       foundation::TrailPathDelimiter(Folder.string()) + kCommandLineToolName);
  // The command-line assembler is not part of this suite.
  if (!CanExecute(tool) || !foundation::SelectInExplorer(tool.string()))
    foundation::ShowError("Cannot execute file \r\n" + tool.string());
}

std::string WebPageAddress(const std::string& Key) {
  // A key that is not set reads as an empty text, which OpenWebPage takes as "no address".
  return foundation::TQuarnIniFile(kWebPagesSection).Read(Key, std::string());
}

bool OpenWebPage(const std::string& Key) {
  const std::string address = WebPageAddress(Key);
  if (address.empty()) {
    // The message names the key, the section and the INI file, so the user can add the address
    // without further help.
    foundation::ShowInfo("No address is set for this page.\r\nSet it as \"" + Key +
                             "\" in the section [" + kWebPagesSection + "] of " +
                             foundation::TQuarnIniFile(kWebPagesSection).FileName().string() + ".",
                         "Web page");
    return false;
  }
  return foundation::OpenUrl(address);
}

// The folder list and the recent list get the first entry's folder, even when later entries lie
// elsewhere. For a chromatogram, a folder and a FASTA file, AppendToJobList and AddToRecent are
// each called twice and CheckJobList once, after the loop.
void DropOnJobList(const std::vector<std::string>& Entries, const RDropActions& Actions) {
  AssertSomeDropped(Entries);
  const std::string firstFolder = foundation::ExtractFolder(Entries.front(), true);
  Call(Actions.MoveFolderList, firstFolder);
  for (const std::string& entry : Entries) {
    if (IsFolder(entry)) {
      foundation::ShowInfo("You can only drop files here, not also folders.",
                           "Invalid drop operation");
      // Skips only this folder, which then also makes no AddToRecent call; the entries after it
      // are still handled.
      continue;
    }
    // Tested before the sequence formats: a project gets a hint and is not added to the job list.
    if (sequence::IsProjectFile(entry)) {
      foundation::ShowInfo(
          "This is a " + foundation::AppName + " project. Double click to open it.", "Hint");
    } else if (sequence::IsSequenceFile(entry)) {
      Call(Actions.AppendToJobList, entry);
    } else {
      foundation::ShowWarning(
          "Unsupported file type: \"" + fs::path(entry).filename().string() + "\".\r\n" +
          foundation::AppName +
          " supports the following file formats: SCF, ABI (ABI, AB, AB1, AB!), FASTA, SEQ, TXT, "
          "CSV (metadata)\r\n\r\nCurrent file will be ignored.");
    }
    Call(Actions.AddToRecent, firstFolder);
  }
  Call(Actions.CheckJobList);
}

void DropOnFolderList(const std::vector<std::string>& Entries, const RDropActions& Actions) {
  AssertSomeDropped(Entries);
  // Only the first entry counts. The move comes before the rebuild, so the rebuild starts from the
  // new folder.
  Call(Actions.MoveFolderList, Entries.front());
  Call(Actions.RebuildFolderList);
  Call(Actions.AddToRecent, Entries.front());
}

void DropOnMainWindow(const std::vector<std::string>& Entries, const RDropActions& Actions) {
  AssertSomeDropped(Entries);
  // The first entry decides for the whole drop: if it is a folder, the others are ignored; if not,
  // each entry goes to the viewer.
  if (IsFolder(Entries.front())) {
    Call(Actions.MoveFolderList, Entries.front());
  } else {
    for (const std::string& entry : Entries) {
      Call(Actions.ProcessMessages);
      Call(Actions.OpenInViewerMode, entry);
    }
  }
  Call(Actions.AddToRecent, Entries.front());
}

void DropOnReferenceEdit(const std::vector<std::string>& Entries, std::string& EditText,
                         bool& Assemble, const RDropActions& Actions) {
  AssertSomeDropped(Entries);
  EditText = Entries.front();
  std::error_code ec;
  // The path is put into the edit in any case; a folder or a missing file only leaves Assemble
  // false. The error code keeps a failed lookup from throwing.
  Assemble = fs::is_regular_file(EditText, ec);
  Call(Actions.AddToRecent, foundation::ExtractFolder(EditText, true));
}

} // namespace dnawelto
