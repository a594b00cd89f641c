/*
 * Moves the settings between their struct and the INI file through one list of sections, keys and
 * fields, so that reading and writing use the same names. ForEachValue hands each entry to a
 * visitor: TReader fills the field from the file, TWriter stores it. ReadSettings starts from a
 * default-built struct, whose values double as the fallbacks. WriteSettings adds two inverse keys
 * that ReadSettings does not look at. Saving the INI file to disk is left to the caller.
 */
#include "apps/dereplicator/DereplicatorSettings.h"

#include "platform/IniFile.h"

namespace dereplicator {
namespace {

// Every option with its section and key, read and written the same way.
template <typename Ini, typename Settings, typename Visit>
void ForEachValue(Ini& ini, Settings& s, Visit&& visit) {
  // A const reference when writing and a plain one when reading, because Settings is deduced from
  // the caller's object; the one list therefore serves both visitors.
  auto& o = s.Options;
  // Section and key are the stored format: under a renamed key an existing file's value is no
  // longer found, and the field falls back to its default.
  visit(ini, "Form", "wsMaximized", s.Maximized);
  visit(ini, "Form", "Top", s.Top);
  visit(ini, "Form", "Left", s.Left);
  visit(ini, "Form", "Width", s.Width);
  visit(ini, "Form", "Height", s.Height);
  visit(ini, "Form", "pgControl", s.Page);
  visit(ini, "Input", "edtClusterInp", o.InputFile);
  visit(ini, "Input", "edtClusterOut", o.OutputFile);
  visit(ini, "Dereplicate", "spnL", o.MinLength);
  visit(ini, "Dereplicate", "spnC", o.Identity);
  visit(ini, "Dereplicate", "chkGFast", o.FastClustering);
  visit(ini, "Dereplicate", "chkR", o.BothStrands);
  visit(ini, "Dereplicate", "radG1", o.GlobalIdentity);
  visit(ini, "Dereplicate", "spnS1", o.LengthDiffPercent);
  visit(ini, "Dereplicate", "spnS2", o.LengthDiffBases);
  visit(ini, "Dereplicate", "spnAL1", o.CoverLongerPercent);
  visit(ini, "Dereplicate", "spnAL2", o.CoverLongerBases);
  visit(ini, "Dereplicate", "spn_aS", o.CoverShorterPercent);
  visit(ini, "Dereplicate", "spnAS2", o.CoverShorterBases);
  visit(ini, "Dereplicate", "spnA", o.CoverBoth);
  visit(ini, "Dereplicate", "spnUL", o.UnmatchedLongerPercent);
  visit(ini, "Dereplicate", "spnUS", o.UnmatchedShorterPercent);
  visit(ini, "Dereplicate", "spnU", o.UnmatchedBases);
  visit(ini, "Dereplicate", "chkB", o.SequencesInRam);
  visit(ini, "Dereplicate", "spnM", o.MaxMemoryMb);
  visit(ini, "Dereplicate", "radCoreAll", o.AllCores);
  // Kept apart from radCoreAll, so the chosen number of cores survives while all cores are in use.
  visit(ini, "Dereplicate", "radT", o.Cores);
  visit(ini, "Scores", "spnMatch", o.MatchScore);
  visit(ini, "Scores", "spnMismatch", o.MismatchScore);
  visit(ini, "Scores", "spnGapOpen", o.GapOpenScore);
  visit(ini, "Scores", "spnGapExt", o.GapExtScore);
  visit(ini, "Others", "chkBeep", s.Beep);
  visit(ini, "Others", "chkP", o.PrintOverlap);
  visit(ini, "Others", "spnD", o.DescriptionLength);
  visit(ini, "Others", "spnB", o.Bandwidth);
  visit(ini, "Others", "spnT", o.Tolerance);
  visit(ini, "Others", "WarningShown", s.WarningShown);
}

// The field's type picks the overload. The references are non-const, so a field of a new type does
// not compile until it gets an overload here.
struct TReader {
  void operator()(const platform::IniFile& ini, const char* section, const char* key,
                  bool& value) const {
    // The field still holds its default at this point and is passed as the fallback: with no spnC
    // key, for instance, Identity stays 90.
    value = ini.ReadBool(section, key, value);
  }
  void operator()(const platform::IniFile& ini, const char* section, const char* key,
                  int& value) const {
    value = ini.ReadInteger(section, key, value);
  }
  void operator()(const platform::IniFile& ini, const char* section, const char* key,
                  std::string& value) const {
    value = ini.ReadString(section, key, value);
  }
};

struct TWriter {
  void operator()(platform::IniFile& ini, const char* section, const char* key,
                  const bool& value) const {
    ini.WriteBool(section, key, value);
  }
  void operator()(platform::IniFile& ini, const char* section, const char* key,
                  const int& value) const {
    ini.WriteInteger(section, key, value);
  }
  void operator()(platform::IniFile& ini, const char* section, const char* key,
                  const std::string& value) const {
    ini.WriteString(section, key, value);
  }
};

} // namespace

TDereplicatorSettings ReadSettings(const platform::IniFile& Ini) {
  TDereplicatorSettings s;
  ForEachValue(Ini, s, TReader{});
  return s;
}

void WriteSettings(platform::IniFile& Ini, const TDereplicatorSettings& Settings) {
  ForEachValue(Ini, Settings, TWriter{});
  // The radio buttons' partners, written for readers that look for them.
  Ini.WriteBool("Dereplicate", "radG0", !Settings.Options.GlobalIdentity);
  Ini.WriteBool("Dereplicate", "radT2", !Settings.Options.AllCores);
}

} // namespace dereplicator
