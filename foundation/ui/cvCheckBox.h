#pragma once
// A check box that can size itself to its caption.
#include "foundation/ui/cvAutoSizeButton.h"

#include <QCheckBox>

namespace foundation {

inline constexpr int kCheckBoxWidth = 21;

class TQuarnCheckBox : public QCheckBox, public TAutoSizeButton<TQuarnCheckBox, kCheckBoxWidth> {
  Q_OBJECT
public:
  explicit TQuarnCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
  explicit TQuarnCheckBox(const QString& caption, QWidget* parent = nullptr)
      : QCheckBox(caption, parent) {}

protected:
  void changeEvent(QEvent* event) override;
};

} // namespace foundation
