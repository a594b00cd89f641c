#pragma once
// INI files with the semantics programs expect from Windows: sections and keys are found
// ignoring (ASCII) case and keep the spelling they were first written with; a line is
// `key=value` with blanks around key and value trimmed, no quoting and no escapes; booleans are
// "1"/"0" and any integer other than 0 reads as true; floats use '.'.
//
// The file is read once into memory; writes change the model, and UpdateFile() writes it back
// (UTF-8 without byte-order mark, CR LF line ends) through a temporary file and a rename, so a
// failed save leaves the old file as it was. The destructor saves pending changes, so an object
// used for one job and freed behaves like a file written through.
//
// Reading never fails: a byte-order mark is skipped, 8-bit text follows the code-page rule, and
// lines that are neither a section, a key nor a comment are ignored (but kept in the file). A
// path that is a folder, a pipe or a device is neither opened nor replaced: the user is told
// what it is, the values read as their defaults and saving fails with that reason.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class EIniFileException : public std::runtime_error {
public:
  explicit EIniFileException(const std::string& message) : std::runtime_error(message) {}
};

class IniFile {
public:
  explicit IniFile(std::filesystem::path fileName);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const std::filesystem::path& FileName() const { return fileName_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  int64_t ReadInt64(const std::string& section, const std::string& key, int64_t defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;

  // Line breaks in keys and values would split the entry; they are written as blanks.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteInt64(const std::string& section, const std::string& key, int64_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteFloat(const std::string& section, const std::string& key, double value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Section names in file order.
  std::vector<std::string> ReadSections() const;
  // Key names of a section in file order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  // "key=value" lines of a section in file order.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;

  // Adds an empty section unless it exists.
  void AddSection(const std::string& section);
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);

  // Writes the model to the file; raises EIniFileException when that fails.
  void UpdateFile();
  // The same without raising; false on failure (the reason in LastError()).
  bool Save();
  bool Modified() const { return modified_; }
  const std::string& LastError() const { return lastError_; }

  // The file's bytes as UpdateFile() writes them.
  std::string ToText() const;

  // Number text of a float as written to INI files: shortest form, '.' as separator.
  static std::string FloatToText(double value);
  // Parses an integer as the INI reader does: decimal, or hexadecimal after "0x" or "$".
  static bool TextToInt64(const std::string& text, int64_t& value);

private:
  struct Line {
    std::string key;   // entries only
    std::string value; // entries only
    std::string raw;   // comments and unreadable lines, kept as they were
    bool isEntry = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  void Load();
  const Section* FindSection(const std::string& name) const;
  Section* FindSection(const std::string& name);
  static const Line* FindEntry(const Section& section, const std::string& key);
  const std::string* FindValue(const std::string& section, const std::string& key) const;

  std::filesystem::path fileName_;
  std::vector<std::string> preamble_; // lines before the first section
  std::vector<Section> sections_;
  bool modified_ = false;
  // The path is a folder, a pipe or a device: it was not read and is never written.
  bool refused_ = false;
  std::string lastError_;
};

// ASCII case-insensitive equality, as sections and keys compare.
bool SameTextAscii(const std::string& a, const std::string& b);

} // namespace platform
