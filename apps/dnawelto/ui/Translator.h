#pragma once
// The translator: replaces the texts of a window's controls by those of a language file.
//
// A language file is an INI file in the "Lang/" folder beside the program: one section per
// window (its objectName), one key per text: control name + "." + "Caption", "Hint" (tooltip)
// or "TextHint" (placeholder). "CRLF" in a value is a line break; an empty value keeps the text.
// A control (or window) with the dynamic property "Tag" set to 128 keeps its texts; a button
// whose text comes from an action keeps it unless TranslateActionClients is set.
#include <memory>
#include <string>

class QObject;
class QWidget;

namespace dnawelto {

inline constexpr int KeepTextTag = 128;
inline constexpr const char* BuiltInLanguageFile = "English.ini";

struct TTranslator {
  std::string BuiltInLanguage = BuiltInLanguageFile; // the texts the windows carry
  std::string CurrentLanguage = BuiltInLanguageFile; // file name inside the language folder
  bool TranslateActionClients = false;
  std::string Folder; // the language folder; empty: LanguageFolder()
};

// The program-wide translator; empty until one is created (callers then skip translating).
extern std::unique_ptr<TTranslator> Translator;

// Program folder + "Lang/".
std::string LanguageFolder();

// Translates the window and every control and action it holds. A missing language file is
// reported (the window keeps its texts); not forced, nothing happens while the chosen language
// is the built-in one. Returns the number of texts changed.
int TranslateForm(const TTranslator& Translator, QWidget* Form, bool Force);

// The window's current texts in the layout above, into Section of the file (for the built-in
// language file and for translators to start from).
void WriteFormTexts(QWidget* Form, const std::string& FileName);

} // namespace dnawelto
