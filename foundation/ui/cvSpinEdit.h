#pragma once
// An integer spin box that turns red instead of reporting a value outside its range, and the
// same between a front and an end label.
#include "foundation/ui/VclControls.h"

#include <QWidget>

class QLabel;

namespace foundation {

class TQuarnSpinEdit : public TSpinEdit {
  Q_OBJECT
public:
  using TSpinEdit::TSpinEdit;

protected:
  void Change() override;
};

class TQuarnSpinEditSplit : public QWidget {
  Q_OBJECT
public:
  explicit TQuarnSpinEditSplit(QWidget* parent = nullptr);

  TQuarnSpinEdit* Spin() const { return FSpin; }
  QString Caption1() const;
  QString Caption2() const;
  void SetCaption1(const QString& text);
  void SetCaption2(const QString& text);
  int Value() const;
  void SetValue(int value);

  // Front label at 0, the spin and the end label one pixel after each other; the panel as wide
  // as its parts.
  void ArrangeControls();

protected:
  void showEvent(QShowEvent* event) override;

private:
  TQuarnSpinEdit* FSpin;
  QLabel* FLabelFront;
  QLabel* FLabelEnd;
};

} // namespace foundation
