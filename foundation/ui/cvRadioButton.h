#pragma once
// A radio button that can size itself to its caption.
#include <QRadioButton>

namespace foundation {

class TQuarnRadioButton : public QRadioButton {
  Q_OBJECT
public:
  explicit TQuarnRadioButton(QWidget* parent = nullptr) : QRadioButton(parent) {}
  explicit TQuarnRadioButton(const QString& caption, QWidget* parent = nullptr)
      : QRadioButton(caption, parent) {}

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  void SetCaption(const QString& caption);
  void AdjustWidth();

protected:
  void changeEvent(QEvent* event) override;

private:
  bool FAutoSize = false;
};

} // namespace foundation
