#pragma once
// Skins: Qt style sheets ("*.qss") in the system folder's "skins/" that restyle the whole
// program, and the skin selector window. The chosen skin is remembered under "LastSkin" of the
// application's own INI section.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QListWidget;

namespace dnawelto {

inline constexpr const char* DefaultSkinName = "Windows default theme";

// The file name of the chosen skin, or DefaultSkinName.
extern std::string CurrentSkin;

// System folder + "skins/".
std::string SkinsFolder();
// The name of the style sheet the application shows now; DefaultSkinName for none.
std::string ActiveSkinName();
// The program's own look: no style sheet.
void SwitchToDefaultSkin();

// Loads Folder + FileName (Folder: the skins folder when empty). False when there is no such
// file or the skin is already the active one (then it is only kept); an unreadable or empty
// sheet shows "Style is not valid: " + path and returns true, the current style staying.
// "%SKINDIR%" in the sheet stands for the skin's folder (for its pictures).
bool LoadSkin(const std::string& FileName, const std::string& Folder = "");
// At start: CurrentSkin becomes "LastSkin" (Default when missing or empty) and is loaded unless
// it is empty or the default theme.
void RestoreLastSkin(const std::string& Default, const std::string& Folder = "");

class TfrmSkinDisk : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSkinDisk(QWidget* parent = nullptr, const std::string& Folder = "");
  ~TfrmSkinDisk() override; // saves the position and the last skin

  static void ShowEditor(QWidget* parent = nullptr);
  static TfrmSkinDisk* ShowEditorNonModal(std::function<void()> Nottify);

  void FillList();
  // Applies the list's selected item.
  void ItemClicked();

  std::function<void()> OnDefaultSkin;
  QListWidget* lBox;
  QLabel* lblTop;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::string FFolder;
};

} // namespace dnawelto
