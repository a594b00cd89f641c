/*
 * Saves a window's position, state, font and control values to an INI file and puts them back.
 * SaveFormWith and LoadFormWith get an INI object for the form's name, then SaveForm or LoadForm
 * handles the form itself and walks its controls. For a control, WriteComp or ReadComp finds the
 * first matching row of kControlBindings and lets it convert the value. Object names serve as keys
 * and sections, so they must be set and stay the same between runs. FSection is shared state: the
 * form routines switch it to the form's name and then put it back.
 */
#include "foundation/ui/ccINIFileVcl.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/ccCoreUi.h"
#include "foundation/ui/cvSplitter.h"
#include "platform/Assert.h"
#include "platform/qt/Contrast.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QWidgetAction>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace foundation {

namespace {

template <class T> bool Is(const QObject* object) { return qobject_cast<const T*>(object); }
template <class T> T* As(QObject* object) { return qobject_cast<T*>(object); }

QString QStr(const std::string& text) { return QString::fromStdString(text); }

// --- How each control of the stored-form convention is stored ---
//
// The table maps every class of that convention to the widget that plays its part here, and
// says how its value is written and read. The first row whose widget matches decides. Values
// lie under the control's name, in its owner's section or, where marked, the current section.

enum class Where { OwnerSection, CurrentSection };

// One control's place in the file, made by WriteComp or ReadComp for a single call. It refers to
// the INI object and the control without owning them, so both must outlive it.
struct Slot {
  TQuarnIniFileVcl& ini;
  QObject* control;
  std::string section;
  std::string key;

  int Int(int fallback = 0) const { return ini.ReadInteger(section, key, fallback); }
  bool Bool() const { return ini.ReadBool(section, key, false); }
  double Float() const { return ini.ReadFloat(section, key, 0); }
  std::string Text() const { return ini.ReadString(section, key, ""); }
};

// A row's matches may accept only classes that its write and read can cast to, since they use the
// cast pointer unchecked. A narrower class needs its row before that of its base class, or the
// base row takes it.
struct ControlBinding {
  const char* vclClasses; // the classes of the convention this row stands for
  const char* widget;     // the widget that plays their part here
  bool (*matches)(const QObject*);
  Where where;
  void (*write)(Slot&);      // null: nothing stored (frames are walked, not stored)
  bool (*read)(const Slot&); // null: not read here (left to a derived class)
  // The key whose presence means a stored value (a font's name key; else the key itself).
  std::string (*presenceKey)(const std::string& name);
};

std::string SameKey(const std::string& name) { return name; }
// WriteFont appends suffixes: a dialog named Dlg is stored as DlgName, DlgSize and so on, and
// ReadFont looks for DlgName first.
std::string FontNameKey(const std::string& name) { return name + "Name"; }

template <class T> bool Matches(const QObject* object) { return Is<T>(object); }

// First pane's size: the splitter's position from the left (or the top).
int SplitterPosition(const QSplitter& splitter) {
  const QList<int> sizes = splitter.sizes();
  return sizes.isEmpty() ? 0 : sizes.first();
}

// Only the first two panes change and their total is kept: sizes 200 and 300 with position 350
// become 350 and 150, and position 700 is cut to 500 and 0. With fewer than two panes nothing
// happens.
void SetSplitterPosition(QSplitter& splitter, int position) {
  QList<int> sizes = splitter.sizes();
  if (sizes.size() < 2) return;
  const int total = sizes[0] + sizes[1];
  sizes[0] = std::clamp(position, 0, total);
  sizes[1] = total - sizes[0];
  splitter.setSizes(sizes);
}

// Check-box states as stored: 0 unchecked, 1 checked, 2 grayed.
int StoredCheckState(Qt::CheckState state) {
  switch (state) {
  case Qt::Checked:
    return 1;
  case Qt::PartiallyChecked:
    return 2;
  default:
    return 0;
  }
}

Qt::CheckState CheckStateOf(int stored) {
  switch (stored) {
  case 1:
    return Qt::Checked;
  case 2:
    return Qt::PartiallyChecked;
  default:
    return Qt::Unchecked;
  }
}

// The file an accepted file dialog chose; empty otherwise.
std::string DialogFileName(const QFileDialog& dialog) {
  if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().first().toStdString();
}

// The rows marked CurrentSection use colour and font calls that take no section and work in
// FSection. So a TShape inside a frame is stored under the current section, not under the frame's
// name as a check box there would be.
const ControlBinding kControlBindings[] = {
    {"TAction, TMenuItem", "QAction", Matches<QAction>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteBool(s.section, s.key, As<QAction>(s.control)->isChecked()); },
     [](const Slot& s) {
       As<QAction>(s.control)->setChecked(s.Bool());
       return true;
     },
     SameKey},
    {"TCheckBox", "QCheckBox", Matches<QCheckBox>, Where::OwnerSection,
     [](Slot& s) {
       s.ini.WriteInteger(s.section, s.key,
                          StoredCheckState(As<QCheckBox>(s.control)->checkState()));
     },
     [](const Slot& s) {
       auto* box = As<QCheckBox>(s.control);
       const Qt::CheckState state = CheckStateOf(s.Int());
       // A stored 2 also makes the box tristate, so the user can choose gray again; a stored 0 or
       // 1 leaves the tristate setting as it is.
       if (state == Qt::PartiallyChecked) box->setTristate(true);
       box->setCheckState(state);
       return true;
     },
     SameKey},
    {"TRadioButton", "QRadioButton", Matches<QRadioButton>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteBool(s.section, s.key, As<QRadioButton>(s.control)->isChecked()); },
     [](const Slot& s) {
       As<QRadioButton>(s.control)->setChecked(s.Bool());
       return true;
     },
     SameKey},
    {"TCustomComboBox, TFilterComboBox", "QComboBox (TFilterComboBox)", Matches<QComboBox>,
     Where::OwnerSection,
     [](Slot& s) {
       s.ini.WriteInteger(s.section, s.key, As<QComboBox>(s.control)->currentIndex());
     },
     [](const Slot& s) {
       // The fallback -1 means no selection in Qt; Int's default of 0 would select the first entry
       // instead.
       As<QComboBox>(s.control)->setCurrentIndex(s.Int(-1));
       if (auto* filter = As<TFilterComboBox>(s.control)) filter->ApplyMaskToFileList();
       return true;
     },
     SameKey},
    {"TNumberBox", "QDoubleSpinBox", Matches<QDoubleSpinBox>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteFloat(s.section, s.key, As<QDoubleSpinBox>(s.control)->value()); },
     [](const Slot& s) {
       As<QDoubleSpinBox>(s.control)->setValue(s.Float());
       return true;
     },
     SameKey},
    {"TCustomLabeledEdit, TLabeledEdit, TEdit", "QLineEdit", Matches<QLineEdit>,
     Where::OwnerSection,
     [](Slot& s) {
       s.ini.WriteString(s.section, s.key, As<QLineEdit>(s.control)->text().toStdString());
     },
     [](const Slot& s) {
       As<QLineEdit>(s.control)->setText(QStr(s.Text()));
       return true;
     },
     SameKey},
    {"TSpinEdit", "QSpinBox (TSpinEdit)", Matches<QSpinBox>, Where::OwnerSection,
     [](Slot& s) {
       auto* ours = As<TSpinEdit>(s.control);
       s.ini.WriteInteger(s.section, s.key,
                          ours ? ours->Value() : As<QSpinBox>(s.control)->value());
     },
     [](const Slot& s) {
       if (auto* ours = As<TSpinEdit>(s.control))
         ours->SetValue(s.Int());
       else
         As<QSpinBox>(s.control)->setValue(s.Int());
       return true;
     },
     SameKey},
    {"TPageControl", "QTabWidget", Matches<QTabWidget>, Where::OwnerSection,
     [](Slot& s) {
       s.ini.WriteInteger(s.section, s.key, As<QTabWidget>(s.control)->currentIndex());
     },
     [](const Slot& s) {
       As<QTabWidget>(s.control)->setCurrentIndex(s.Int());
       return true;
     },
     SameKey},
    {"THotKey", "THotKey", Matches<THotKey>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteInteger(s.section, s.key, As<THotKey>(s.control)->HotKey()); },
     [](const Slot& s) {
       As<THotKey>(s.control)->SetHotKey(s.Int());
       return true;
     },
     SameKey},
    {"TRadioGroup", "TRadioGroup", Matches<TRadioGroup>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteInteger(s.section, s.key, As<TRadioGroup>(s.control)->ItemIndex()); },
     [](const Slot& s) {
       As<TRadioGroup>(s.control)->SetItemIndex(s.Int(-1));
       return true;
     },
     SameKey},
    {"TTrackBar", "QSlider", Matches<QSlider>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteInteger(s.section, s.key, As<QSlider>(s.control)->value()); },
     [](const Slot& s) {
       As<QSlider>(s.control)->setValue(s.Int());
       return true;
     },
     SameKey},
    {"TShape", "TShape", Matches<TShape>, Where::CurrentSection,
     [](Slot& s) { s.ini.WriteColor(s.key, As<TShape>(s.control)->BrushColor()); },
     [](const Slot& s) {
       auto* shape = As<TShape>(s.control);
       shape->SetBrushColor(s.ini.ReadColor(s.key, shape->BrushColor()));
       return true;
     },
     SameKey},
    {"TColorDialog", "QColorDialog", Matches<QColorDialog>, Where::CurrentSection,
     [](Slot& s) {
       s.ini.WriteColor(s.key, FromQColor(As<QColorDialog>(s.control)->currentColor()));
     },
     [](const Slot& s) {
       auto* dialog = As<QColorDialog>(s.control);
       dialog->setCurrentColor(
           ToQColor(s.ini.ReadColor(s.key, FromQColor(dialog->currentColor()))));
       return true;
     },
     SameKey},
    {"TSplitter", "TQuarnSplitter (its Left or Top; nothing for other alignments)",
     Matches<TQuarnSplitter>, Where::OwnerSection,
     [](Slot& s) {
       auto* splitter = As<TQuarnSplitter>(s.control);
       const TAlign align = splitter->Align();
       // No key is written for another alignment; unless an older one exists, ReadComp then leaves
       // the bar where it is.
       if (align == alLeft || align == alRight || align == alTop || align == alBottom)
         s.ini.WriteInteger(s.section, s.key, splitter->Position());
     },
     [](const Slot& s) {
       // Placing the bar resizes the control it sizes, so the stored layout comes back.
       As<TQuarnSplitter>(s.control)->SetPosition(s.Int());
       return true;
     },
     SameKey},
    {"TSplitter", "QSplitter (first pane's size)", Matches<QSplitter>, Where::OwnerSection,
     [](Slot& s) {
       s.ini.WriteInteger(s.section, s.key, SplitterPosition(*As<QSplitter>(s.control)));
     },
     [](const Slot& s) {
       SetSplitterPosition(*As<QSplitter>(s.control), s.Int());
       return true;
     },
     SameKey},
    {"TFileListBox", "TFileListBox", Matches<TFileListBox>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteString(s.section, s.key, As<TFileListBox>(s.control)->FileName()); },
     nullptr, SameKey},
    {"TScrollBar", "QScrollBar", Matches<QScrollBar>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteInteger(s.section, s.key, As<QScrollBar>(s.control)->value()); },
     [](const Slot& s) {
       As<QScrollBar>(s.control)->setValue(s.Int());
       return true;
     },
     SameKey},
    {"TToggleSwitch", "TToggleSwitch", Matches<TToggleSwitch>, Where::OwnerSection,
     [](Slot& s) { s.ini.WriteBool(s.section, s.key, As<TToggleSwitch>(s.control)->IsOn()); },
     [](const Slot& s) {
       As<TToggleSwitch>(s.control)->SetOn(s.Bool());
       return true;
     },
     SameKey},
    {"TOpenDialog, TSaveDialog", "QFileDialog", Matches<QFileDialog>, Where::OwnerSection,
     [](Slot& s) {
       // Stored as UTF-8, every character kept.
       const std::string fileName = DialogFileName(*As<QFileDialog>(s.control));
       // After a cancelled dialog the name is empty and nothing is written, so a path stored
       // before stays in the file.
       if (!fileName.empty()) s.ini.WriteString(s.section, s.key, fileName);
     },
     [](const Slot& s) {
       auto* dialog = As<QFileDialog>(s.control);
       const std::string path = s.ini.ReadString(s.section, s.key, GetMyDocumentsFolder().string());
       const std::string folder = ExtractFolder(path, true);
       // A stored path whose folder has since gone leaves the dialog as it was. A file that is
       // gone does no harm to this test, as only the folder is looked for.
       if (!folder.empty() && FolderExists(folder)) {
         dialog->setDirectory(QStr(folder));
         dialog->selectFile(QStr(path));
       }
       return true;
     },
     SameKey},
    {"TFontDialog", "QFontDialog", Matches<QFontDialog>, Where::CurrentSection,
     [](Slot& s) {
       WriteFont(s.ini, s.key, As<QFontDialog>(s.control)->currentFont(), clWindowText);
     },
     [](const Slot& s) {
       QFont font;
       TColor color = clWindowText;
       if (ReadFont(s.ini, s.key, font, color)) As<QFontDialog>(s.control)->setCurrentFont(font);
       return true;
     },
     FontNameKey},
    {"TDirectoryListBox", "TDirectoryListBox", Matches<TDirectoryListBox>, Where::OwnerSection,
     [](Slot& s) {
       s.ini.WriteString(s.section, s.key, As<TDirectoryListBox>(s.control)->Directory());
     },
     [](const Slot& s) {
       const std::string folder = s.Text();
       if (FolderExists(folder)) As<TDirectoryListBox>(s.control)->SetDirectory(folder);
       return true;
     },
     SameKey},
    {"TFrame", "TFrame (its controls are walked)", Matches<TFrame>, Where::OwnerSection, nullptr,
     nullptr, SameKey},
};

const ControlBinding* BindingOf(const QObject* control) {
  for (const ControlBinding& binding : kControlBindings)
    if (binding.matches(control)) return &binding;
  return nullptr;
}

// --- Which objects a window owns ---

// A form of its own: a top-level window, an MDI child's frame or the form inside that frame.
// The frame is known by its window type, which stays while the frame is being destroyed.
bool IsMdiFrame(const QWidget* widget) { return widget && widget->windowType() == Qt::SubWindow; }

bool IsFormWindow(const QWidget* widget) {
  return widget->isWindow() || IsMdiFrame(widget) || IsMdiFrame(widget->parentWidget());
}

bool IsOtherWindow(const QObject* object) {
  const auto* widget = qobject_cast<const QWidget*>(object);
  // Menus are windows to Qt, but their actions belong to the form, so they are let through here
  // and WalkOwned goes on into them.
  return widget && IsFormWindow(widget) && !Is<QMenu>(object);
}

// Actions Qt makes by itself: separators, holders of tool-bar widgets, and the actions of
// menus, tool bars and dock widgets; also entries a component rebuilds at run time (marked with
// the property "quarnTransient").
bool IsImplicitAction(const QObject* object) {
  const auto* action = qobject_cast<const QAction*>(object);
  if (!action) return false;
  if (action->isSeparator() || Is<QWidgetAction>(object)) return true;
  if (action->property("quarnTransient").toBool()) return true;
  QObject* parent = object->parent();
  // A menu's own menuAction is its child in Qt, so the parent is asked whether this is that
  // built-in action. Actions the program added to the same menu give false here and are stored.
  if (auto* menu = qobject_cast<QMenu*>(parent)) return menu->menuAction() == object;
  if (auto* bar = qobject_cast<QToolBar*>(parent)) return bar->toggleViewAction() == object;
  if (auto* dock = qobject_cast<QDockWidget*>(parent)) return dock->toggleViewAction() == object;
  return false;
}

// Widgets whose children are their own parts rather than controls of the window.
bool KeepsItsParts(const QObject* object) {
  return OwnsItsParts(object) || (Is<QAbstractScrollArea>(object) && !Is<QScrollArea>(object)) ||
         Is<QAbstractSpinBox>(object) || Is<QComboBox>(object) || Is<QLineEdit>(object) ||
         Is<QCalendarWidget>(object) || Is<QKeySequenceEdit>(object) || Is<QDialog>(object);
}

// Stored controls that hold further controls of the window.
bool IsContainer(const QObject* object) {
  return Is<QTabWidget>(object) || Is<QSplitter>(object) || Is<TFrame>(object);
}

// Tab widgets, tool boxes and scroll areas keep their pages under internal helper widgets, so the
// pages are asked for through the class's own calls; children() would give the helpers instead. A
// scroll area without content gives an empty list.
QObjectList OwnedChildren(QObject* parent) {
  QObjectList children;
  if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
    for (int i = 0; i < tabs->count(); ++i)
      children << tabs->widget(i);
  } else if (auto* box = qobject_cast<QToolBox*>(parent)) {
    for (int i = 0; i < box->count(); ++i)
      children << box->widget(i);
  } else if (auto* area = qobject_cast<QScrollArea*>(parent)) {
    if (area->widget()) children << area->widget();
  } else {
    children = parent->children();
  }
  return children;
}

// Frames and the file, colour and font dialogs can be windows too, but they have a table row. The
// test on BindingOf makes them controls, so no position, size or window state is stored for them.
bool IsForm(const QObject* object) {
  const auto* widget = qobject_cast<const QWidget*>(object);
  return widget && IsFormWindow(widget) && !BindingOf(object) && !Is<QMenu>(object);
}

// A window whose size the user cannot change keeps its designed size.
bool IsResizable(const QWidget& form) {
  const Qt::WindowFlags flags = form.windowFlags();
  return !(flags & Qt::FramelessWindowHint) && form.windowType() != Qt::Tool &&
         form.minimumSize() != form.maximumSize();
}

constexpr int kDefaultCharSet = 1;

} // namespace

void WriteFont(TQuarnIniFile& ini, const std::string& ident, const QFont& font, TColor color) {
  int size = font.pointSize();
  // A font set in pixels has no point size (Qt reports -1), so it is converted at 96 dots per
  // inch: 16 pixels give 16 * 72 / 96 = 12 points.
  if (size <= 0) size = static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
  const int style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                    (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
  ini.Write(ident, "");
  ini.Write(ident + "Name", font.family().toStdString());
  ini.Write(ident + "CharSet", kDefaultCharSet);
  ini.WriteColor(ident + "Color", color);
  ini.Write(ident + "Size", size);
  ini.Write(ident + "Style", style);
}

bool ReadFont(const TQuarnIniFile& ini, const std::string& ident, QFont& font, TColor& color) {
  // The name key alone decides whether a font is stored. Without it font and color stay untouched
  // and the caller's values hold; once it exists, missing parts take the defaults given here, such
  // as size 8.
  if (!ini.ValueExists(ident + "Name")) return false;
  font.setFamily(QStr(ini.Read(ident + "Name", "Arial")));
  color = ini.ReadColor(ident + "Color", 0);
  const int size = ini.Read(ident + "Size", 8);
  if (size > 0) font.setPointSize(size);
  // With no stored style all four attributes are switched off, even if the font passed in had
  // them.
  const int style = ini.Read(ident + "Style", 0);
  font.setBold(style & fsBold);
  font.setItalic(style & fsItalic);
  font.setUnderline(style & fsUnderline);
  font.setStrikeOut(style & fsStrikeOut);
  return true;
}

// --- TQuarnIniFileVcl ---

TQuarnIniFileVcl::TQuarnIniFileVcl(const std::string& SectionName, const std::string& ForcedPath)
    : TQuarnIniFile(SectionName, ForcedPath) {}

std::string TQuarnIniFileVcl::NameOf(const QObject* Comp) {
  return Comp->objectName().toStdString();
}

std::string TQuarnIniFileVcl::ClassNameOf(const QObject* Comp) {
  return Comp->metaObject()->className();
}

// The nearest frame or form above the control gives the section, so a box in Frame1 on a form
// MainWin lies under Frame1. The search starts at the parent, so a frame is never its own section.
// Menus are passed over, which puts their actions under the form. With no such ancestor the
// section is empty.
std::string TQuarnIniFileVcl::OwnerSection(const QObject* Comp) {
  for (const QObject* p = Comp->parent(); p; p = p->parent()) {
    if (Is<TFrame>(p)) return NameOf(p);
    const auto* widget = qobject_cast<const QWidget*>(p);
    if (widget && IsFormWindow(widget) && !Is<QMenu>(p)) return NameOf(p);
  }
  return "";
}

bool TQuarnIniFileVcl::IsSupported(const QObject* Comp) const { return BindingOf(Comp) != nullptr; }

void TQuarnIniFileVcl::SaveForm(QWidget* Form, bool PosOnly) {
  platform::Assert(Form != nullptr);
  WriteComp(Form);
  if (PosOnly) return;
  WalkOwned(Form, true, [this](QObject* comp) { WriteComp(comp); });
}

void TQuarnIniFileVcl::LoadForm(QWidget* Form, bool PosOnly) {
  platform::Assert(Form != nullptr);
  ReadComp(Form);
  if (PosOnly) return;
  WalkOwned(Form, true, [this](QObject* comp) { ReadComp(comp); });
}

// Only the immediate children are stored: neither the container's own value nor anything nested
// deeper, and frames among the children are skipped.
void TQuarnIniFileVcl::WriteGroup(QWidget* WinCtrl) {
  WalkOwned(WinCtrl, false, [this](QObject* comp) { WriteComp(comp); });
}

void TQuarnIniFileVcl::ReadGroup(QWidget* WinCtrl) {
  WalkOwned(WinCtrl, false, [this](QObject* comp) { ReadComp(comp); });
}

void TQuarnIniFileVcl::WalkOwned(QObject* parent, bool recursive,
                                 const std::function<void(QObject*)>& visit) {
  for (QObject* child : OwnedChildren(parent)) {
    const bool supported = IsSupported(child);
    // A window with a table row, such as a file dialog owned by the form, still gets through;
    // another form is passed over together with all it holds.
    if ((IsOtherWindow(child) && !supported) || IsImplicitAction(child)) continue;
    // Frames count as supported but have no value to store, so they are not visited; a recursive
    // walk enters them below.
    if (supported && !Is<TFrame>(child)) visit(child);
    // Supported controls are entered only when they are containers; unsupported ones, such as
    // plain panels or group boxes, are entered unless their children are mere parts. A control is
    // visited before what it holds.
    if (recursive && (supported ? IsContainer(child) : !KeepsItsParts(child)))
      WalkOwned(child, true, visit);
  }
}

bool TQuarnIniFileVcl::WriteComp(QObject* Comp) {
  // The name is the key, so a control without one cannot be stored. The exception is not an
  // EIniFileException: SaveFormWith lets it through to its caller, and UpdateFile is not reached.
  if (Comp->objectName().isEmpty()) {
    std::string message = "TQuarnIniFileEx. The control has no name! Class: " + ClassNameOf(Comp);
    const auto* widget = qobject_cast<const QWidget*>(Comp);
    if (widget && widget->parentWidget()) message += ". Parent: " + NameOf(widget->parentWidget());
    throw std::logic_error(message);
  }
  if (IsForm(Comp)) {
    WriteFormValues(static_cast<QWidget*>(Comp));
    return true;
  }
  const ControlBinding* binding = BindingOf(Comp);
  if (!binding || !binding->write) return false;
  Slot slot{*this, Comp, binding->where == Where::OwnerSection ? OwnerSection(Comp) : FSection,
            NameOf(Comp)};
  binding->write(slot);
  return true;
}

// True means done, also when no value is stored and the control keeps its present state. False
// means a value exists but no row can read it, as with TFileListBox.
bool TQuarnIniFileVcl::ReadComp(QObject* Comp) {
  platform::Assert(!Comp->objectName().isEmpty(),
                   "TQuarnIniFileEx-The control has no name! Class: " + ClassNameOf(Comp));
  if (IsForm(Comp)) {
    ReadFormValues(static_cast<QWidget*>(Comp));
    return true;
  }
  const ControlBinding* binding = BindingOf(Comp);
  const std::string section =
      binding && binding->where == Where::CurrentSection ? FSection : OwnerSection(Comp);
  const std::string name = NameOf(Comp);
  const std::string presence = binding ? binding->presenceKey(name) : name;
  // Checking first keeps Slot's fallbacks of 0 and empty text from replacing what the program has
  // set when nothing is stored yet.
  if (!platform::IniFile::ValueExists(section, presence)) return true; // left as it is
  if (!binding || !binding->read) return false;
  return binding->read(Slot{*this, Comp, section, name});
}

namespace {
bool UnderStyleSheet(const QWidget& Form) {
  const auto* app = qobject_cast<const QApplication*>(QCoreApplication::instance());
  return !Form.styleSheet().isEmpty() || (app && !app->styleSheet().isEmpty());
}
} // namespace

// Maximised is tested first: a window minimised from the maximised state carries both flags in Qt
// and is stored as 2.
int StoredWindowState(const QWidget& Form) {
  if (Form.isMaximized()) return 2;
  return Form.isMinimized() ? 1 : 0;
}

// Only the minimised and maximised flags are replaced; others, such as full screen, stay. A number
// other than 1 or 2 gives neither flag.
void RestoreWindowState(QWidget& Form, int Stored) {
  Qt::WindowStates states = Form.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (Stored == 1) states |= Qt::WindowMinimized;
  if (Stored == 2) states |= Qt::WindowMaximized;
  Form.setWindowState(states);
}

void TQuarnIniFileVcl::WriteFormValues(QWidget* Form) {
  // Write and WriteFont use FSection, so it is switched to the form's name for the calls below and
  // put back at the end; controls stored afterwards in the current section rely on the earlier
  // value.
  const std::string savedSection = FSection;
  FSection = NameOf(Form);
  // The state is taken before the maximised flag is removed below, or 0 would be stored for a
  // maximised window.
  const int state = StoredWindowState(*Form);
  // The stored bounds are the normal ones; the state still says maximised.
  if (state == 2) Form->setWindowState(Form->windowState() & ~Qt::WindowMaximized);
  Write("WindowState", state);
  Write("Top", Form->y());
  Write("Left", Form->x());
  Write("Width", Form->width());
  Write("Height", Form->height());
  // A style sheet's text colour is the skin's, not the form's own: it is not kept.
  const QColor text = Form->palette().color(QPalette::WindowText);
  // A form without a text colour of its own stores clWindowText, a system colour that
  // ReadFormValues does not put into the palette, so its text goes on following the application.
  const bool ownText =
      text != QGuiApplication::palette().color(QPalette::WindowText) && !UnderStyleSheet(*Form);
  WriteFont(*this, "FormFont", Form->font(), ownText ? FromQColor(text) : clWindowText);
  if (Form == MainForm())
    if (const TAppData* app = CurrentAppData()) Write("LastUsedFolder", app->LastUsedFolder());
  FSection = savedSection;
}

void TQuarnIniFileVcl::ReadFormValues(QWidget* Form) {
  const std::string savedSection = FSection;
  FSection = NameOf(Form);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // A form without stored bounds is centred: on a screen 1080 high, a form 480 high gets top 300.
  const int top = Read("Top", (screen.height() - Form->height()) / 2);
  const int left = Read("Left", (screen.width() - Form->width()) / 2);
  Form->move(left, top);
  if (ValueExists("Width") && ValueExists("Height") && IsResizable(*Form))
    Form->resize(Read("Width", Form->width()), Read("Height", Form->height()));
  // The state comes after position and size, so that these apply to the normal window before it is
  // maximised or minimised.
  if (ValueExists("WindowState")) RestoreWindowState(*Form, Read("WindowState", 0));
  QFont font = Form->font();
  TColor color = clWindowText;
  if (ReadFont(*this, "FormFont", font, color)) {
    Form->setFont(font);
    // A stored colour that would not read on the form's background (a skin's, kept by an
    // older version) is left out.
    if ((color & clSystemColor) != clSystemColor &&
        platform::Readable(ToQColor(color), Form->palette().color(QPalette::Window))) {
      QPalette colours = Form->palette();
      colours.setColor(QPalette::WindowText, ToQColor(color));
      Form->setPalette(colours);
    }
  }
  if (Form == MainForm() && ValueExists("LastUsedFolder"))
    if (TAppData* app = CurrentAppData()) app->SetLastUsedFolder(Read("LastUsedFolder", ""));
  FSection = savedSection;
}

// --- Form routines ---

void SaveFormWith(const TIniFactory& makeIni, const TIniErrorReport& report, QWidget* Form,
                  bool PosOnly) {
  // While the program starts, the main form is not saved, so values stored earlier are kept; the
  // message appears only when RunningHome() is true.
  if (AppInitializing && Form == MainForm()) {
    if (TAppData::RunningHome()) ShowError("Closing application while still initializing!");
    return;
  }
  // Declared outside the try block for the report. It is still empty if makeIni itself throws, and
  // the message then ends without a file name.
  std::string path;
  try {
    std::unique_ptr<TQuarnIniFileVcl> ini = makeIni(TQuarnIniFileVcl::NameOf(Form));
    path = ini->FileName().string();
    ini->SaveForm(Form, PosOnly);
    ini->UpdateFile();
  } catch (const platform::EIniFileException&) {
    report("Cannot save INI file: " + path);
  }
}

void LoadFormWith(const TIniFactory& makeIni, const TIniErrorReport& report, QWidget* Form,
                  bool PosOnly) {
  // Done before loading, so that a font stored for this form replaces the main window's, which
  // remains only when none is stored.
  if (QWidget* main = MainForm(); main && main != Form) Form->setFont(main->font());
  std::string path;
  try {
    std::unique_ptr<TQuarnIniFileVcl> ini = makeIni(TQuarnIniFileVcl::NameOf(Form));
    path = ini->FileName().string();
    ini->LoadForm(Form, PosOnly);
    // Runs after loading, since the stored position may lie outside the present screen, for
    // example after a change to a smaller one.
    KeepFormOnDesktop(Form);
  } catch (const platform::EIniFileException&) {
    report("Cannot load INI file: " + path);
  }
}

namespace {

std::unique_ptr<TQuarnIniFileVcl> MakeVclIni(const std::string& section) {
  return std::make_unique<TQuarnIniFileVcl>(section);
}

// The message goes in as an argument, so a percent sign in a path is printed as it stands.
void ReportToDebugOutput(const std::string& message) { qWarning("%s", message.c_str()); }

} // namespace

void SaveFormToIniVcl(QWidget* Form, bool PosOnly) {
  SaveFormWith(MakeVclIni, ReportToDebugOutput, Form, PosOnly);
}

void LoadFormFromIniVcl(QWidget* Form, bool PosOnly) {
  LoadFormWith(MakeVclIni, ReportToDebugOutput, Form, PosOnly);
}

} // namespace foundation
