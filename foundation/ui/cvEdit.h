#pragma once
// A line edit that can set its text without reporting it, reports Enter, and turns light red
// when its text names no existing file or folder (when asked to check).
#include "foundation/ui/VclControls.h"

#include <QLineEdit>

namespace foundation {

class TQuarnEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TQuarnEdit(QWidget* parent = nullptr);

  bool CheckFileExistence() const { return FCheckFileEx; }
  bool CheckDirExistence() const { return FCheckDirEx; }
  void SetCheckFileExistence(bool value) { FCheckFileEx = value; }
  void SetCheckDirExistence(bool value) { FCheckDirEx = value; }

  // Sets the text with OnChange detached.
  void SetTextNoEvent(const QString& aText);
  void UpdateBkgColor();

  TNotifyEvent OnChange;
  TNotifyEvent OnPressEnter;

protected:
  virtual void Change();
  void keyPressEvent(QKeyEvent* event) override;

private:
  void SetBackground(bool ok);

  bool FCheckFileEx = false;
  bool FCheckDirEx = false;
};

// Colours of the existence checks (0x00BBGGRR).
inline constexpr uint32_t kLightRed = 0xD0D0FF;
inline constexpr uint32_t kLightGreen = 0xCCFFCC;

} // namespace foundation
