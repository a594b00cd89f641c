#pragma once
// A check box that can size itself to its caption.
#include <QCheckBox>

namespace foundation {

// Width of a self-sizing check box or radio button: caption width + box + margin.
int AutoSizedWidth(const QWidget& control, const QString& caption, int boxWidth);

class TQuarnCheckBox : public QCheckBox {
  Q_OBJECT
public:
  explicit TQuarnCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
  explicit TQuarnCheckBox(const QString& caption, QWidget* parent = nullptr)
      : QCheckBox(caption, parent) {}

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  // Sets the caption, then adjusts the width.
  void SetCaption(const QString& caption);
  // With AutoSize on, the width follows the caption; every pass then turns AutoSize on.
  void AdjustWidth();

protected:
  void changeEvent(QEvent* event) override;

private:
  bool FAutoSize = false;
};

} // namespace foundation
