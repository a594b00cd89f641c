#pragma once
// The caption-following width shared by the self-sizing check box and radio button.
#include <QEvent>
#include <QString>
#include <QWidget>

namespace foundation {

// Width of a self-sizing check box or radio button: caption width + box + margin.
int AutoSizedWidth(const QWidget& control, const QString& caption, int boxWidth);

// Mixed into a button class (Button, derived from a QAbstractButton) whose box is BoxWidth
// pixels wide.
template <class Button, int BoxWidth> class TAutoSizeButton {
public:
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    if (value) AdjustWidth();
  }
  // Sets the caption, then adjusts the width.
  void SetCaption(const QString& caption) {
    Self().setText(caption);
    Self().update();
    AdjustWidth();
  }
  // With AutoSize on, the width follows the caption; every pass then turns AutoSize on.
  void AdjustWidth() {
    Button& button = Self();
    if (FAutoSize) button.resize(AutoSizedWidth(button, button.text(), BoxWidth), button.height());
    FAutoSize = true;
  }

protected:
  // To be called from the button's changeEvent.
  void FollowFontChange(const QEvent* event) {
    if (event->type() == QEvent::FontChange && FAutoSize) AdjustWidth();
  }

private:
  Button& Self() { return static_cast<Button&>(*this); }
  bool FAutoSize = false;
};

} // namespace foundation
