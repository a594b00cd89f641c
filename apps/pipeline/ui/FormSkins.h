#pragma once
// The skin selector of the main window and the skin chosen at start. The skins are the style
// sheets of the shared system folder's "skins/"; the choice and the selector's place are kept in
// the INI section "Skins".
#include <QDialog>

#include <string>

class QLabel;
class QListWidget;

namespace pipeline {

// System folder + "skins/".
std::string GetSkinsFolder();
// Loads FileName from the skins folder when it is a skin there; anything else is ignored.
void LoadSkin(const std::string& FileName);
// At start: the skin named by "CurrentSkin" in the program's INI file, when there is one (Folder:
// the skins folder when empty).
void LoadSkinFromIni(const std::string& Folder = "");
// Shows the selector modally.
void ShowSkinSelector(QWidget* parent);

class TfrmSkins : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSkins(QWidget* parent = nullptr, const std::string& Folder = "");
  ~TfrmSkins() override; // saves the place and the current skin

  void ListSkins();
  // Applies the list's current line.
  void ItemClicked();

  QLabel* lblTop;
  QListWidget* lBox;
  std::string CurrentSkin;

private:
  void LoadSettings();
  void SaveSettings();
  std::string FFolder;
};

} // namespace pipeline
