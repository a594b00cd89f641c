#pragma once
// The program's INI file bound to one window: created for one load or save of that window's
// values and freed at once (the file is written when the object goes away). Adds colours, fonts,
// dates in the fixed form "YYYY-MM-DD", window positions and the values of common controls.
//
// Controls are stored under their objectName in the section named after the window: a spin box
// as its value, a check box as 0 (unchecked), 1 (checked) or 2 (greyed), a radio button as 1 or
// 0, a line edit or text edit as its text, a splitter as the position of its first handle
// ("Left" of a horizontal one, "Top" of a vertical one).
#include "foundation/cGraphUtil.h"
#include "platform/IniFile.h"

#include <QFont>

#include <memory>

#include <string>

class QObject;
class QWidget;

namespace legacy {

class TQuarnIniFile : public platform::IniFile {
public:
  // Opens GetAppIniFileName (ForcePath creates its folder) with the window's name as Section.
  // Asserts that AppName is set and a window is given; raises EIniFileException "INIFile error.
  // The parameter cannot be a full path!" when AppName holds a path delimiter.
  TQuarnIniFile(const QWidget* ParentForm, bool ForcePath);
  // The same file with a current section of the caller's choice. Asserts "AppName is empty!" and
  // "\"AppName\" cannot be a full path!"; ForcePath creates the folder first.
  TQuarnIniFile(const std::string& SectionName, bool ForcePath);
  // For reading (the folder is not created) and for writing (it is).
  static std::unique_ptr<TQuarnIniFile> CreateR(const std::string& SectionName);
  static std::unique_ptr<TQuarnIniFile> CreateW(const std::string& SectionName);

  std::string Section;

  // The standard operations in the current Section.
  using platform::IniFile::ReadBool;
  using platform::IniFile::ReadFloat;
  using platform::IniFile::ReadInteger;
  using platform::IniFile::ReadString;
  using platform::IniFile::ValueExists;
  using platform::IniFile::WriteBool;
  using platform::IniFile::WriteFloat;
  using platform::IniFile::WriteInteger;
  using platform::IniFile::WriteString;
  bool ValueExists(const std::string& Key) const { return ValueExists(Section, Key); }
  bool ReadBool(const std::string& Key, bool Default) const {
    return ReadBool(Section, Key, Default);
  }
  void WriteBool(const std::string& Key, bool Value) { WriteBool(Section, Key, Value); }
  int ReadInteger(const std::string& Key, int Default) const {
    return ReadInteger(Section, Key, Default);
  }
  void WriteInteger(const std::string& Key, int Value) { WriteInteger(Section, Key, Value); }
  std::string ReadString(const std::string& Key, const std::string& Default) const {
    return ReadString(Section, Key, Default);
  }
  void WriteString(const std::string& Key, const std::string& Value) {
    WriteString(Section, Key, Value);
  }
  double ReadFloat(const std::string& Key, double Default) const {
    return ReadFloat(Section, Key, Default);
  }
  void WriteFloat(const std::string& Key, double Value) { WriteFloat(Section, Key, Value); }

  // In the section named after the control, only when "Top" exists there: "Top", "Left", client
  // "Width" and "Height" (each 0 when missing); a window then gets "WindowState" when present.
  void ReadCtrlPos(QWidget* Ctrl);

  // The colour's text (a name such as clRed, else "$00BBGGRR"); a text that is no colour gives
  // DefaultValue, so a hand-edited file cannot stop a window from loading.
  foundation::TColor ReadColor(const std::string& Section, const std::string& Ident,
                               foundation::TColor DefaultValue) const;
  void WriteColor(const std::string& Section, const std::string& Ident, foundation::TColor Value);

  // Ident + "Name", "CharSet", "Color", "Size", "Style" (bold 1, italic 2, underline 4,
  // strike-out 8). Color is the font's text colour.
  void WriteFont(const std::string& Section, const std::string& Ident, const QFont& Font,
                 foundation::TColor Color);
  // False (font untouched) when Ident + "Name" is missing; else name ("Arial"), colour (0),
  // size (8) and style (0) are read.
  bool ReadFont(const std::string& Section, const std::string& Ident, QFont& Font,
                foundation::TColor& Color) const;

  // Dates (days since 30 December 1899) as "YYYY-MM-DD", whatever the locale.
  void WriteDateU(const std::string& Section, const std::string& Ident, double Value);
  // Value when the key is missing, empty or no valid date.
  double ReadDateU(const std::string& Section, const std::string& Ident, double Value) const;
  double ReadDate(const std::string& Section, const std::string& Ident, double Value) const {
    return ReadDateU(Section, Ident, Value);
  }

  // "WindowState" (0 normal, 1 minimised, 2 maximised; a maximised window is put back to normal
  // first), then "Top", "Left", "Width" and "Height" of its client area.
  void WriteFormPos(QWidget* Form);
  // Only when "Top" exists: position, client size (defaults 100, 100, 800, 600), then the state.
  void ReadFormPos(QWidget* Form);

  static bool IsSupportedControl(const QObject* Ctrl);
  // Raise "Unsupported control: " + class name for any other control.
  void WriteControl(QWidget* WinCtrl);
  // Only when the key exists.
  void ReadControl(QWidget* WinCtrl);
  // The supported controls directly inside WinCtrl, in order; others are skipped.
  void WriteGroup(QWidget* WinCtrl);
  void ReadGroup(QWidget* WinCtrl);
};

} // namespace legacy
