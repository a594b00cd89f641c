#pragma once
// A radio button that can size itself to its caption.
#include "foundation/ui/cvAutoSizeButton.h"

#include <QRadioButton>

namespace foundation {

inline constexpr int kRadioButtonWidth = 20;

class TQuarnRadioButton : public QRadioButton,
                          public TAutoSizeButton<TQuarnRadioButton, kRadioButtonWidth> {
  Q_OBJECT
public:
  explicit TQuarnRadioButton(QWidget* parent = nullptr) : QRadioButton(parent) {}
  explicit TQuarnRadioButton(const QString& caption, QWidget* parent = nullptr)
      : QRadioButton(caption, parent) {}

protected:
  void changeEvent(QEvent* event) override;
};

} // namespace foundation
