#include "foundation/ui/Skins.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/qt/Contrast.h"
#include "platform/qt/SignalColour.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace foundation {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSkinProperty = "quarnSkinName";

std::string FolderOr(const std::string& folder) {
  return folder.empty() ? SkinsFolder() : TrailPathDelimiter(folder);
}

// The sheets loaded in this run, by path.
std::map<std::string, QString>& LoadedSkins() {
  static std::map<std::string, QString> loaded;
  return loaded;
}

// The application's palette before the first skin.
std::optional<QPalette>& PlainPalette() {
  static std::optional<QPalette> palette;
  return palette;
}

// The application's palette becomes Palette, and every widget takes its link colours: widgets
// that a sheet polished keep the palette of that moment otherwise, and labels the link colour
// their text was read with.
void SetLinkColours(const QPalette& Palette) {
  qApp->setPalette(Palette);
  for (QWidget* widget : QApplication::allWidgets()) {
    QPalette own = widget->palette();
    bool changed = false;
    for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
      if (own.color(role) != Palette.color(role)) {
        own.setColor(role, Palette.color(role));
        changed = true;
      }
    if (changed) widget->setPalette(own);
    // A label's links take the application's link colour when their text is read: read again.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().contains("<a ")) {
      const QString text = label->text();
      label->clear();
      label->setText(text);
    }
  }
}

// Style sheets cannot give links their colour: it comes from the palette. Before Sheet is
// applied, the palette's link colours become shades that read on the sheet's background.
void MatchLinkColours(const QString& Sheet) {
  if (!PlainPalette()) PlainPalette() = QApplication::palette();
  QWidget probe;
  probe.setStyleSheet(Sheet);
  probe.ensurePolished();
  const QColor background = probe.palette().color(QPalette::Window);
  QPalette palette = *PlainPalette();
  for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
    palette.setColor(role, platform::ReadableOn(palette.color(role), background));
  SetLinkColours(palette);
}

} // namespace

std::string SkinsFolder() { return TAppData::SysDir() + "skins/"; }

std::vector<std::string> ListSkinFiles(const std::string& Folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".qss")
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ActiveSkinName() {
  const QString name = qApp->property(kSkinProperty).toString();
  return name.isEmpty() ? std::string(DefaultSkinName) : name.toStdString();
}

void SwitchToDefaultSkin() {
  qApp->setStyleSheet(QString());
  platform::RenewSignalColours();
  if (PlainPalette()) SetLinkColours(*PlainPalette());
  qApp->setProperty(kSkinProperty, QString());
}

bool LoadSkin(const std::string& FileName, const std::string& Folder) {
  const std::string path = FolderOr(Folder) + FileName;
  QFile file(QString::fromStdString(path));
  if (!fs::is_regular_file(path)) return false;
  QByteArray sheet;
  if (file.open(QIODevice::ReadOnly)) sheet = file.readAll();
  if (sheet.trimmed().isEmpty() || sheet.count('{') != sheet.count('}')) {
    ShowError("Style is not valid: " + path);
    return true;
  }
  const auto apply = [&FileName](const QString& text) {
    MatchLinkColours(text);
    qApp->setStyleSheet(text);
    platform::RenewSignalColours();
    qApp->setProperty(kSkinProperty, QString::fromStdString(FileName));
  };
  // A skin loaded before is switched to as it was loaded, without reading it again.
  auto& loaded = LoadedSkins();
  if (const auto known = loaded.find(path); known != loaded.end()) {
    if (ActiveSkinName() != FileName) apply(known->second);
    return false;
  }
  // Pictures of a skin lie beside it; the sheet names them through %SKINDIR%.
  QString text = QString::fromUtf8(sheet);
  text.replace("%SKINDIR%", QString::fromStdString(FolderOr(Folder)));
  loaded[path] = text;
  apply(text);
  return true;
}

} // namespace foundation
