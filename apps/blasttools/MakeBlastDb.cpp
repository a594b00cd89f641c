/*
 * Builds the makeblastdb command from the window's fields, shows it as text and runs it.
 * BuildCommandLine checks the fields while it adds them and raises EMakeBlastDbInput at the first
 * conflict, so no partial command is returned. The same argv vector serves CommandLineText for
 * display and RunMakeBlastDb for the run, where values with blanks need no shell quoting.
 */
#include "apps/blasttools/MakeBlastDb.h"

#include "platform/ConsoleRunner.h"

#include <filesystem>

namespace blasttools {
namespace {

// Options whose values CommandLineText puts in quotes even when they hold no blank.
bool AlwaysQuoted(const std::string& option) {
  return option == "-in" || option == "-out" || option == "-taxid_map";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

std::string GetMakeBlastDbPath(const std::string& BlastFolder) {
  // An empty folder gives "/makeblastdb", never a bare name: that would be checked in the current
  // folder but looked up on the PATH when run.
  std::string folder = BlastFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "makeblastdb";
}

std::vector<std::string> BuildCommandLine(const TMakeBlastDbOptions& o) {
  std::vector<std::string> argv = {GetMakeBlastDbPath(o.BlastFolder)};
  const auto add = [&argv](const char* option, const std::string& value) {
    argv.emplace_back(option);
    argv.push_back(value);
  };
  // Nucleotide wins when both flags are set.
  if (o.Nucleotide)
    add("-dbtype", "nucl");
  else if (o.Protein)
    add("-dbtype", "prot");
  else
    throw EMakeBlastDbInput("Choose the molecule type of the database (Nucleotide or Protein).");
  if (o.InputName.empty()) throw EMakeBlastDbInput("\"Input file name\" field is empty!");
  // makeblastdb splits its input at blanks into several files unless the name is quoted inside.
  add("-in", o.InputName.find(' ') == std::string::npos ? o.InputName : Quoted(o.InputName));
  if (!o.InputType.empty()) add("-input_type", o.InputType);
  if (!o.Title.empty()) add("-title", o.Title);
  if (o.ParseSeqIds) argv.emplace_back("-parse_seqids");
  if (o.HashIndex) argv.emplace_back("-hash_index");
  if (!o.MaskData.empty()) add("-mask_data", o.MaskData);
  if (!o.MaskId.empty()) {
    // The mask fields form a chain: a description needs an ID, and an ID needs mask data. Mask
    // data alone is accepted.
    if (o.MaskData.empty()) throw EMakeBlastDbInput("'Mask ID' requires 'Mask data'!");
    add("-mask_id", o.MaskId);
  }
  if (!o.MaskDesc.empty()) {
    if (o.MaskId.empty()) throw EMakeBlastDbInput("'Mask description' requires 'Mask ID'!");
    add("-mask_desc", o.MaskDesc);
  }
  if (o.GiMask) {
    if (o.GiMaskName.empty())
      throw EMakeBlastDbInput("'GI mask' is checked but no 'GI mask name' was provided!");
    if (!o.MaskId.empty()) throw EMakeBlastDbInput("'GI mask' is not compatible with 'Mask ID'!");
    argv.emplace_back("-gi_mask");
    add("-gi_mask_name", o.GiMaskName);
  }
  if (!o.OutName.empty()) add("-out", o.OutName);
  // The field is in megabytes; makeblastdb reads a bare number as bytes.
  add("-max_file_sz", std::to_string(o.MaxFileSizeMb) + "MB");
  if (!o.LogFile.empty()) add("-logfile", o.LogFile);
  // A positive TaxId takes precedence, and the mapping file is then ignored without an error. The
  // file is used only for a TaxId of 0 or below.
  if (o.TaxId <= 0) {
    if (!o.TaxMapFile.empty()) {
      if (!o.ParseSeqIds)
        throw EMakeBlastDbInput("\"Taxonomy mapping file\" is in use but the \"Parse seqid for "
                                "FASTA input\" checkbox is not checked!");
      add("-taxid_map", o.TaxMapFile);
    }
  } else {
    add("-taxid", std::to_string(o.TaxId));
  }
  return argv;
}

std::string CommandLineText(const std::vector<std::string>& Argv) {
  std::string line;
  for (size_t i = 0; i < Argv.size(); ++i) {
    const std::string& arg = Argv[i];
    // BuildCommandLine has already quoted an input name with blanks, and quoting it again would
    // show doubled quotes.
    const bool quoted = arg.size() >= 2 && arg.front() == '"' && arg.back() == '"';
    // The program at index 0 is quoted as well; testing i first keeps Argv[i - 1] within range.
    const bool quote = !quoted && (i == 0 || AlwaysQuoted(Argv[i - 1]) ||
                                   arg.find_first_of(" \t") != std::string::npos || arg.empty());
    if (i > 0) line += ' ';
    line += quote ? Quoted(arg) : arg;
  }
  return line;
}

// Drops only the last extension: "/data/genes.fa" gives "/data/genes", and "a.tar.gz" gives
// "a.tar". A name without a folder stays without one.
std::string OutputNameOf(const std::string& InputName) {
  const std::filesystem::path input(InputName);
  std::string folder = input.parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + input.stem().string();
}

int RunMakeBlastDb(const std::vector<std::string>& Argv,
                   const std::function<void(const std::string&)>& OnLine,
                   const std::function<bool()>& Stop) {
  std::string pending;
  // Output arrives in chunks that can end in the middle of a line, so the unfinished tail waits in
  // pending. From "ab\ncd" the line "ab" is delivered, and "cd" is held until its line end or the
  // final flush.
  const auto flush = [&](bool all) {
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      OnLine(line);
      pending.erase(0, end + 1);
    }
    if (all && !pending.empty()) {
      OnLine(pending);
      pending.clear();
    }
  };
  platform::ConsoleRunner runner(Argv);
  runner.SetOnOutput([&](std::string_view chunk) {
    pending.append(chunk);
    flush(false);
  });
  // An empty Stop is not installed, since calling an empty std::function throws.
  if (Stop) runner.SetAbortCheck(Stop);
  const auto status = runner.Run();
  // Delivers a last line that has no line end, before any start error is reported.
  flush(true);
  if (status == platform::ConsoleRunner::Status::StartFailed) {
    OnLine("Cannot start " + Argv.front() + ": " + runner.ErrorText());
    return -1;
  }
  if (status == platform::ConsoleRunner::Status::Aborted) return -2;
  return runner.ExitCode();
}

} // namespace blasttools
