/*
 * Replaces the texts of a form with those of a language file, and writes a form's present texts
 * out as such a file. Both directions walk the same list of objects and properties and go through
 * TextOf, which gives a getter and a setter for one text. An entry stands in the section named
 * after the form, under a key like "btnOK.Caption", so renaming a form or control cuts it off from
 * its translation.
 */
#include "apps/dnawelto/ui/Translator.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/IniFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace dnawelto {

std::unique_ptr<TTranslator> Translator;

namespace {

bool KeepsText(const QObject* object) { return object->property("Tag").toInt() == KeepTextTag; }

bool HasAssignedAction(const QObject* object) {
  // A tool button takes its text from its default action, so TranslateForm leaves such a button
  // out unless TranslateActionClients is set.
  const auto* tool = qobject_cast<const QToolButton*>(object);
  return tool && tool->defaultAction();
}

// The tab widget and index whose caption a page carries; -1 when it is no tab page.
int TabIndexOf(QWidget* page, QTabWidget*& tabs) {
  // Qt keeps a page inside an inner stacked widget, so the tab widget is not its direct parent. A
  // control deeper in a page also finds the tab widget, but indexOf gives -1 for it.
  for (QObject* p = page->parent(); p; p = p->parent())
    if ((tabs = qobject_cast<QTabWidget*>(p))) return tabs->indexOf(page);
  return -1;
}

// A translatable text of an object: its getter and setter; false when it has none.
struct RText {
  // Both functions keep a bare pointer to the object, so they may be used only while it lives.
  std::function<QString()> get;
  std::function<void(const QString&)> set;
};

bool TextOf(QObject* object, const std::string& property, RText& text) {
  if (property == "Hint") {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
      text = {[widget] { return widget->toolTip(); },
              [widget](const QString& v) { widget->setToolTip(v); }};
      return true;
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
      text = {[action] { return action->toolTip(); },
              [action](const QString& v) { action->setToolTip(v); }};
      return true;
    }
    return false;
  }
  if (property == "TextHint") {
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (!edit) return false;
    text = {[edit] { return edit->placeholderText(); },
            [edit](const QString& v) { edit->setPlaceholderText(v); }};
    return true;
  }
  // "Caption"
  if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    text = {[button] { return button->text(); },
            [button](const QString& v) { button->setText(v); }};
    return true;
  }
  if (auto* label = qobject_cast<QLabel*>(object)) {
    text = {[label] { return label->text(); }, [label](const QString& v) { label->setText(v); }};
    return true;
  }
  if (auto* group = qobject_cast<QGroupBox*>(object)) {
    text = {[group] { return group->title(); }, [group](const QString& v) { group->setTitle(v); }};
    return true;
  }
  if (auto* action = qobject_cast<QAction*>(object)) {
    text = {[action] { return action->text(); },
            [action](const QString& v) { action->setText(v); }};
    return true;
  }
  // Buttons, labels and group boxes are widgets too, so they have to be tried before this general
  // case, where only windows and tab pages have a caption.
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return false;
  if (widget->isWindow()) {
    text = {[widget] { return widget->windowTitle(); },
            [widget](const QString& v) { widget->setWindowTitle(v); }};
    return true;
  }
  QTabWidget* tabs = nullptr;
  if (TabIndexOf(widget, tabs) < 0) return false;
  text = {[widget, tabs] { return tabs->tabText(tabs->indexOf(widget)); },
          [widget, tabs](const QString& v) { tabs->setTabText(tabs->indexOf(widget), v); }};
  return true;
}

constexpr const char* kProperties[] = {"Hint", "Caption", "TextHint"};

// The form, then the named objects it holds, in creation order.
std::vector<QObject*> TranslatedObjects(QWidget* Form) {
  // The form goes in even without a name. A child needs one, since it forms the key, and names
  // beginning with qt_ are those Qt gives its own inner parts.
  std::vector<QObject*> objects{Form};
  for (QObject* child : Form->findChildren<QObject*>())
    if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
      objects.push_back(child);
  return objects;
}

} // namespace

std::string LanguageFolder() { return foundation::TAppData::CurFolder() + "Lang/"; }

int TranslateForm(const TTranslator& Translator, QWidget* Form, bool Force) {
  const std::string folder = Translator.Folder.empty()
                                 ? LanguageFolder()
                                 : foundation::TrailPathDelimiter(Translator.Folder);
  const std::string fileName = folder + Translator.CurrentLanguage;
  if (!foundation::FileExistsMsg(fileName)) return 0;
  // Built-in texts need no translation, unless Force is set, which lets a form that already shows
  // another language go back.
  if (!Force && Translator.BuiltInLanguage == Translator.CurrentLanguage) return 0;
  if (KeepsText(Form)) return 0;
  const platform::IniFile language(fileName);
  const std::string section = Form->objectName().toStdString();
  int changed = 0;
  for (QObject* object : TranslatedObjects(Form)) {
    if (KeepsText(object)) continue;
    if (HasAssignedAction(object) && !Translator.TranslateActionClients) continue;
    for (const char* property : kProperties) {
      RText text;
      if (!TextOf(object, property, text)) continue;
      const std::string key = object->objectName().toStdString() + "." + property;
      std::string value = language.ReadString(section, key, "");
      // A missing key and an empty value look the same here: the old text stays and is not
      // counted, so a language file cannot blank a text.
      if (value.empty()) continue;
      value = foundation::UnescapeEnters(value);
      QString qtValue = QString::fromStdString(value);
      qtValue.replace("\r\n", "\n");
      text.set(qtValue);
      ++changed;
    }
  }
  return changed;
}

void WriteFormTexts(QWidget* Form, const std::string& FileName) {
  platform::IniFile language(FileName);
  const std::string section = Form->objectName().toStdString();
  for (QObject* object : TranslatedObjects(Form)) {
    if (KeepsText(object)) continue;
    for (const char* property : kProperties) {
      RText text;
      if (!TextOf(object, property, text)) continue;
      QString value = text.get();
      if (value.isEmpty()) continue;
      // An INI value has to fit on one line, so each break becomes the word CRLF. The \r\n pair is
      // replaced first; the other order would leave a stray \r in front of the word.
      value.replace("\r\n", "CRLF").replace("\n", "CRLF");
      language.WriteString(section, object->objectName().toStdString() + "." + property,
                           value.toStdString());
    }
  }
  language.UpdateFile();
}

} // namespace dnawelto
