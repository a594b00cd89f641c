/*
 * Keeps the place of a window or control and the handle of a splitter between runs, as integers in
 * the INI object's current section. The keys are built from the widget's object name, so a renamed
 * widget no longer finds its old values. Each reader takes the widget's present layout as the
 * fallback, so it belongs after the layout is built.
 */
#include "apps/blasttools/ui/KelvaneIni.h"

#include "foundation/ui/ccINIFileVcl.h"

#include <QSplitter>
#include <QWidget>

namespace blasttools {
namespace {

std::string NameOf(const QWidget* control) { return control->objectName().toStdString(); }

int StateOf(const QWidget* window) {
  // Maximised is tested first: Qt can hold both flags at once, and such a window is stored as 2.
  if (window->isMaximized()) return 2;
  if (window->isMinimized()) return 1;
  return 0;
}

} // namespace

void WriteFormPlacement(legacy::TQuarnIniFile& Ini, QWidget* Control) {
  const std::string name = NameOf(Control);
  QRect client = Control->geometry();
  if (Control->isWindow()) {
    Ini.WriteInteger(Ini.Section, name + "-WindowState", StateOf(Control));
    // The geometry of a maximised or minimised window is not the one to come back to, so the
    // normal rectangle is stored instead.
    if (Control->isMaximized() || Control->isMinimized()) client = Control->normalGeometry();
  }
  Ini.WriteInteger(Ini.Section, name + "-Top", client.top());
  Ini.WriteInteger(Ini.Section, name + "-Left", client.left());
  Ini.WriteInteger(Ini.Section, name + "-ClWidth", client.width());
  Ini.WriteInteger(Ini.Section, name + "-ClHeight", client.height());
}

void ReadFormPlacement(legacy::TQuarnIniFile& Ini, QWidget* Control) {
  const std::string name = NameOf(Control);
  QRect client = Control->geometry();
  // A missing key yields the current value: a section holding only "-Top" moves the control
  // vertically and keeps its other three values.
  const auto read = [&](const char* suffix, int current) {
    return Ini.ValueExists(Ini.Section, name + suffix)
               ? Ini.ReadInteger(Ini.Section, name + suffix, current)
               : current;
  };
  const int top = read("-Top", client.top());
  const int left = read("-Left", client.left());
  const int width = read("-ClWidth", client.width());
  const int height = read("-ClHeight", client.height());
  // A hand-edited file cannot make the window vanish.
  if (width > 0 && height > 0) Control->setGeometry(left, top, width, height);
  if (Control->isWindow() && Ini.ValueExists(Ini.Section, name + "-WindowState"))
    foundation::RestoreWindowState(*Control,
                                   Ini.ReadInteger(Ini.Section, name + "-WindowState", 0));
}

void WriteSplitterPos(legacy::TQuarnIniFile& Ini, QSplitter* Splitter) {
  const QList<int> sizes = Splitter->sizes();
  if (!sizes.isEmpty()) Ini.WriteInteger(Ini.Section, NameOf(Splitter), sizes.first());
}

void ReadSplitterPos(legacy::TQuarnIniFile& Ini, QSplitter* Splitter) {
  QList<int> sizes = Splitter->sizes();
  if (sizes.size() < 2) return;
  const int first = Ini.ReadInteger(Ini.Section, NameOf(Splitter), 0);
  // 0 means a missing key or a first pane stored as collapsed; both keep the present sizes.
  if (first <= 0) return;
  const int total = sizes[0] + sizes[1];
  sizes[0] = first;
  // The first two panes share their old total: 300 and 500 with 200 stored become 200 and 600.
  // With 900 stored the second gets 1, not -100, and Qt fits the sizes to the real width.
  sizes[1] = std::max(total - first, 1);
  Splitter->setSizes(sizes);
}

double ReadDateTime(const legacy::TQuarnIniFile& Ini, const std::string& /*Section*/,
                    const std::string& Name, double Default) {
  return Ini.ReadDateU(Ini.Section, Name, Default);
}

} // namespace blasttools
