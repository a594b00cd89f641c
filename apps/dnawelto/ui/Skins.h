#pragma once
// DnaWelto's skin selector window; the chosen skin is remembered under "LastSkin" of the
// application's own INI section. Loading skins: foundation/ui/Skins.h.
#include "foundation/ui/Skins.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QListWidget;

namespace dnawelto {

using foundation::ActiveSkinName;
using foundation::DefaultSkinName;
using foundation::LoadSkin;
using foundation::SkinsFolder;
using foundation::SwitchToDefaultSkin;

// The file name of the chosen skin, or DefaultSkinName.
extern std::string CurrentSkin;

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
