#pragma once
// The program's INI file bound to a current section, with typed values, colours, font records
// and dates. Objects are made for one job and freed at once (the file is written when the
// object goes away); nothing is cached between uses.
#include "foundation/cGraphUtil.h"
#include "platform/IniFile.h"

#include <string>

namespace foundation {

// Font style bits as stored: bold 1, italic 2, underline 4, strike-out 8.
enum TFontStyleBits : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct FontStruct {
  std::string Name;
  int Size = 0;
  int Style = 0; // TFontStyleBits
  TColor Color = 0;
  bool operator==(const FontStruct&) const = default;
};

// Colour names ("clRed", "clWindow", ...) or "$00BBGGRR"; unknown text gives false.
std::string ColorToString(TColor color);
bool StringToColor(const std::string& text, TColor& color);

// Dates as text: "yyyy-mm-dd" of the whole days of a date-time value; false for other text.
std::string DateToText(double dateTime);
bool TextToDate(const std::string& text, double& dateTime);

class TQuarnIniFile : public platform::IniFile {
public:
  // The file is ForcedPath, or the program's INI file when it is empty. The file's folder is
  // created; when that fails the user is told and the object still works (saving will fail).
  TQuarnIniFile(const std::string& SectionName, const std::string& ForcedPath = "");
  virtual ~TQuarnIniFile() = default;

  const std::string& Section() const { return FSection; }
  void SetSection(const std::string& section) { FSection = section; }

  // Typed values in the current section.
  std::string Read(const std::string& Ident, const std::string& Default) const;
  std::string Read(const std::string& Ident, const char* Default) const;
  int Read(const std::string& Ident, int Default) const;
  bool Read(const std::string& Ident, bool Default) const;
  double Read(const std::string& Ident, double Default) const;
  void Write(const std::string& Ident, const std::string& Value);
  void Write(const std::string& Ident, const char* Value);
  void Write(const std::string& Ident, int Value);
  void Write(const std::string& Ident, bool Value);
  void Write(const std::string& Ident, double Value);
  bool ValueExists(const std::string& Ident) const;
  using platform::IniFile::ValueExists;

  TColor ReadColor(const std::string& Ident, TColor Default) const;
  void WriteColor(const std::string& Ident, TColor Value);

  // Keys Ident (empty), Ident+"Name", Ident+"Color", Ident+"Size", Ident+"Style".
  void Write(const std::string& Ident, const FontStruct& Font);
  // An empty record when Ident+"Name" is missing; else the stored values, defaults "Arial",
  // size 8, colour 0, style 0.
  FontStruct Read(const std::string& Ident) const;

  // Dates as text, and date-times as floats.
  void WriteDate_(const std::string& Ident, double Value);
  double ReadDate_(const std::string& Ident, double Default) const;
  void WriteDateEx(const std::string& Ident, double Value);
  double ReadDateEx(const std::string& Ident, double Default) const;

  // The program's whole INI file as text.
  static std::string AsString();
  // The program's INI file (of the application object).
  static std::string ProgramIniFile();

protected:
  std::string FSection;
};

} // namespace foundation
