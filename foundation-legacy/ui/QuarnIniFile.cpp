/*
 * Saves and restores a window's bounds, fonts, colours, dates and control values through
 * platform::IniFile. Window and control bounds go to a section named after the widget itself,
 * while control values go to the current Section under each control's objectName, so those names
 * are part of the file format. WriteControl and ReadControl choose the stored form by the
 * control's Qt type, and the group methods apply them to a parent's direct children. Missing keys
 * lead to a default or leave the widget as it is.
 */
#include "foundation-legacy/ui/QuarnIniFile.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation/ccINIFile.h"
#include "foundation/ui/ccINIFileVcl.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace legacy {
namespace {

std::string NameOf(const QObject* object) { return object->objectName().toStdString(); }

std::string ClassNameOf(const QObject* object) { return object->metaObject()->className(); }

// Packs the style into one number that ReadFont takes apart with the same bits: bold and
// underlined is 1 + 4 = 5.
int StyleBits(const QFont& font) {
  return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
         (font.strikeOut() ? 8 : 0);
}

// The first handle's position.
int SplitterPosition(const QSplitter* splitter) {
  const QList<int> sizes = splitter->sizes();
  return sizes.isEmpty() ? 0 : sizes.front();
}

// Moves only the border between the first two panes; any others keep their sizes. With sizes 200
// and 300, a position of 350 gives 350 and 150, and 600 is held to 500 and 0. A splitter with
// fewer than two panes is left alone.
void SetSplitterPosition(QSplitter* splitter, int position) {
  QList<int> sizes = splitter->sizes();
  if (sizes.size() < 2) return;
  int total = sizes[0] + sizes[1];
  // Before layout the sizes are 0, so the total comes from the splitter itself, less its handles:
  // a width of 505 with one handle of 5 leaves 500.
  if (total <= 0) // not laid out yet
    total = (splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height()) -
            splitter->handleWidth() * (static_cast<int>(sizes.size()) - 1);
  sizes[0] = std::clamp(position, 0, total);
  sizes[1] = total - sizes[0];
  splitter->setSizes(sizes);
}

} // namespace

// The lambda runs the checks before the base class receives the file name. The check for a null
// form must also come before NameOf, which dereferences it.
TQuarnIniFile::TQuarnIniFile(const QWidget* ParentForm, bool ForcePath)
    : platform::IniFile([&] {
        platform::Assert(!AppName.empty(), "AppName is not set!");
        platform::Assert(ParentForm != nullptr, "No form given!");
        if (AppName.find_first_of("\\/") != std::string::npos)
          throw platform::EIniFileException("INIFile error. The parameter cannot be a full path!");
        return GetAppIniFileName(ForcePath);
      }()),
      Section(NameOf(ParentForm)) {}

// Here a path in AppName is an assertion, while the constructor for a form raises
// EIniFileException for it.
TQuarnIniFile::TQuarnIniFile(const std::string& SectionName, bool ForcePath)
    : platform::IniFile([&] {
        platform::Assert(!AppName.empty(), "AppName is empty!");
        platform::Assert(AppName.find_first_of("\\/") == std::string::npos,
                         "\"AppName\" cannot be a full path!");
        return GetAppIniFileName(ForcePath);
      }()),
      Section(SectionName) {}

std::unique_ptr<TQuarnIniFile> TQuarnIniFile::CreateR(const std::string& SectionName) {
  return std::make_unique<TQuarnIniFile>(SectionName, false);
}

std::unique_ptr<TQuarnIniFile> TQuarnIniFile::CreateW(const std::string& SectionName) {
  return std::make_unique<TQuarnIniFile>(SectionName, true);
}

// Reads from the control's own section, not from Section. "Top" marks a stored position; without
// it nothing changes.
void TQuarnIniFile::ReadCtrlPos(QWidget* Ctrl) {
  const std::string section = NameOf(Ctrl);
  if (!ValueExists(section, "Top")) return;
  const int top = ReadInteger(section, "Top", 0);
  const int left = ReadInteger(section, "Left", 0);
  const int width = ReadInteger(section, "Width", 0);
  const int height = ReadInteger(section, "Height", 0);
  // A missing width or height reads as 0. The control then keeps its size and only moves, instead
  // of collapsing.
  if (width > 0 && height > 0)
    Ctrl->setGeometry(left, top, width, height);
  else
    Ctrl->move(left, top);
  if (Ctrl->isWindow() && ValueExists(section, "WindowState"))
    foundation::RestoreWindowState(*Ctrl, ReadInteger(section, "WindowState", 0));
}

foundation::TColor TQuarnIniFile::ReadColor(const std::string& Section, const std::string& Ident,
                                            foundation::TColor DefaultValue) const {
  const std::string text = ReadString(Section, Ident, foundation::ColorToString(DefaultValue));
  foundation::TColor color = DefaultValue;
  // Returns DefaultValue explicitly, so the result does not depend on what a failed conversion
  // leaves in color.
  return foundation::StringToColor(text, color) ? color : DefaultValue;
}

void TQuarnIniFile::WriteColor(const std::string& Section, const std::string& Ident,
                               foundation::TColor Value) {
  WriteString(Section, Ident, foundation::ColorToString(Value));
}

// Ident is a prefix for five keys: "Title" gives "TitleName", "TitleSize" and so on. Two fonts in
// one section need different prefixes.
void TQuarnIniFile::WriteFont(const std::string& Section, const std::string& Ident,
                              const QFont& Font, foundation::TColor Color) {
  WriteString(Section, Ident + "Name", Font.family().toStdString());
  WriteInteger(Section, Ident + "CharSet", 1); // the default character set: fonts are Unicode
  WriteInteger(Section, Ident + "Color", static_cast<int>(Color));
  // Qt gives -1 as the point size of a font set in pixels; such a font is stored with size 8.
  WriteInteger(Section, Ident + "Size", Font.pointSize() > 0 ? Font.pointSize() : 8);
  WriteInteger(Section, Ident + "Style", StyleBits(Font));
}

// The name key alone decides whether a font is stored; each other key falls back to its own
// default.
bool TQuarnIniFile::ReadFont(const std::string& Section, const std::string& Ident, QFont& Font,
                             foundation::TColor& Color) const {
  if (!ValueExists(Section, Ident + "Name")) return false;
  Font.setFamily(QString::fromStdString(ReadString(Section, Ident + "Name", "Arial")));
  ReadInteger(Section, Ident + "CharSet", 0); // no character sets here
  Color = static_cast<foundation::TColor>(ReadInteger(Section, Ident + "Color", 0));
  const int size = ReadInteger(Section, Ident + "Size", 8);
  // Qt needs a point size above 0, so a stored 0 or negative number becomes 8.
  Font.setPointSize(size > 0 ? size : 8);
  const int style = ReadInteger(Section, Ident + "Style", 0);
  Font.setBold(style & 1);
  Font.setItalic(style & 2);
  Font.setUnderline(style & 4);
  Font.setStrikeOut(style & 8);
  return true;
}

void TQuarnIniFile::WriteDateU(const std::string& Section, const std::string& Ident, double Value) {
  WriteString(Section, Ident, foundation::DateToText(Value));
}

double TQuarnIniFile::ReadDateU(const std::string& Section, const std::string& Ident,
                                double Value) const {
  double date = Value;
  // As in ReadColor, a failed conversion gives the caller's value, whatever it left in date.
  return foundation::TextToDate(ReadString(Section, Ident, ""), date) ? date : Value;
}

void TQuarnIniFile::WriteFormPos(QWidget* Form) {
  const std::string section = NameOf(Form);
  // Read before the window is put back to normal below; afterwards a maximised window would be
  // stored as normal.
  const int state = foundation::StoredWindowState(*Form);
  WriteInteger(section, "WindowState", state);
  // Back to the normal state for its bounds; a hidden window is not shown by this.
  if (state == 2) Form->setWindowState(Form->windowState() & ~Qt::WindowMaximized);
  // Taken after the change of state, so that the file holds the normal bounds and not those of the
  // maximised window. The window is not maximised again here.
  const QRect bounds = Form->geometry();
  WriteInteger(section, "Top", bounds.top());
  WriteInteger(section, "Left", bounds.left());
  WriteInteger(section, "Width", bounds.width());
  WriteInteger(section, "Height", bounds.height());
}

// Unlike ReadCtrlPos, a missing width or height gives 800 or 600 and does not keep the present
// size.
void TQuarnIniFile::ReadFormPos(QWidget* Form) {
  const std::string section = NameOf(Form);
  if (!ValueExists(section, "Top")) return;
  const int top = ReadInteger(section, "Top", 100);
  const int left = ReadInteger(section, "Left", 100);
  const int width = ReadInteger(section, "Width", 800);
  const int height = ReadInteger(section, "Height", 600);
  // Bounds come before the state, so that a maximised window has its normal bounds to return to.
  Form->setGeometry(left, top, width, height);
  // The state only: a window read before it is shown stays hidden until its owner shows it.
  foundation::RestoreWindowState(*Form, ReadInteger(section, "WindowState", 0));
}

// Must agree with the type chains in WriteControl and ReadControl. A type added only here would
// make WriteControl throw and ReadControl pass over it silently. The casts also accept derived
// classes, but QDoubleSpinBox does not derive from QSpinBox and is not supported.
bool TQuarnIniFile::IsSupportedControl(const QObject* Ctrl) {
  return qobject_cast<const QSpinBox*>(Ctrl) || qobject_cast<const QCheckBox*>(Ctrl) ||
         qobject_cast<const QRadioButton*>(Ctrl) || qobject_cast<const QLineEdit*>(Ctrl) ||
         qobject_cast<const QTextEdit*>(Ctrl) || qobject_cast<const QPlainTextEdit*>(Ctrl) ||
         qobject_cast<const QSplitter*>(Ctrl);
}

void TQuarnIniFile::WriteControl(QWidget* WinCtrl) {
  const std::string key = NameOf(WinCtrl);
  if (auto* spin = qobject_cast<QSpinBox*>(WinCtrl)) {
    WriteInteger(Section, key, spin->value());
  } else if (auto* check = qobject_cast<QCheckBox*>(WinCtrl)) {
    const Qt::CheckState state = check->checkState();
    // The file's numbers are not Qt's, which has 1 for partially checked and 2 for checked, so the
    // enum value must not be written directly.
    WriteInteger(Section, key, state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0);
  } else if (auto* radio = qobject_cast<QRadioButton*>(WinCtrl)) {
    WriteBool(Section, key, radio->isChecked());
  } else if (auto* edit = qobject_cast<QLineEdit*>(WinCtrl)) {
    WriteString(Section, key, edit->text().toStdString());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(WinCtrl)) {
    WriteString(Section, key, memo->toPlainText().toStdString());
  } else if (auto* rich = qobject_cast<QTextEdit*>(WinCtrl)) {
    // Only the plain text is kept; formatting is lost on a save and load.
    WriteString(Section, key, rich->toPlainText().toStdString());
  } else if (auto* splitter = qobject_cast<QSplitter*>(WinCtrl)) {
    WriteInteger(Section, key, SplitterPosition(splitter));
  } else {
    throw std::runtime_error("Unsupported control: " + ClassNameOf(WinCtrl));
  }
}

// The type is checked before the key, so an unsupported control raises the error even when nothing
// is stored for it. The setters emit their usual signals, so connected handlers run while loading.
void TQuarnIniFile::ReadControl(QWidget* WinCtrl) {
  const std::string key = NameOf(WinCtrl);
  if (!IsSupportedControl(WinCtrl))
    throw std::runtime_error("Unsupported control: " + ClassNameOf(WinCtrl));
  // Without a stored value the control keeps the one it has.
  if (!ValueExists(Section, key)) return;
  if (auto* spin = qobject_cast<QSpinBox*>(WinCtrl)) {
    // The spin box holds the number within its own range, so set the range before loading.
    spin->setValue(ReadInteger(Section, key, 0));
  } else if (auto* check = qobject_cast<QCheckBox*>(WinCtrl)) {
    const int state = ReadInteger(Section, key, 0);
    if (state == 2) check->setTristate(true);
    // Numbers other than 1 and 2 give an unchecked box.
    check->setCheckState(state == 1   ? Qt::Checked
                         : state == 2 ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(WinCtrl)) {
    // In an exclusive group Qt does not let the checked button be unchecked directly; loading the
    // button stored as 1 unchecks the others.
    radio->setChecked(ReadBool(Section, key, false));
  } else if (auto* edit = qobject_cast<QLineEdit*>(WinCtrl)) {
    edit->setText(QString::fromStdString(ReadString(Section, key, "")));
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(WinCtrl)) {
    memo->setPlainText(QString::fromStdString(ReadString(Section, key, "")));
  } else if (auto* rich = qobject_cast<QTextEdit*>(WinCtrl)) {
    rich->setPlainText(QString::fromStdString(ReadString(Section, key, "")));
  } else if (auto* splitter = qobject_cast<QSplitter*>(WinCtrl)) {
    // The position is held to the present size of the panes, so one saved from a larger window
    // still fits.
    SetSplitterPosition(splitter, ReadInteger(Section, key, 0));
  }
}

// Looks at direct children only, so a spin box's inner line edit is not stored, and controls
// inside a nested container need a call for that container. Layouts and other children that are no
// widgets fail the cast and are skipped.
void TQuarnIniFile::WriteGroup(QWidget* WinCtrl) {
  for (QObject* child : WinCtrl->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control && IsSupportedControl(control)) WriteControl(control);
  }
}

// Visits the children as WriteGroup does. Testing the type first keeps ReadControl from raising
// its error for labels, buttons and the like.
void TQuarnIniFile::ReadGroup(QWidget* WinCtrl) {
  for (QObject* child : WinCtrl->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control && IsSupportedControl(control)) ReadControl(control);
  }
}

} // namespace legacy
