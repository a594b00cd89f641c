#pragma once
// A spin box for real numbers. The value lives in FValue; the edit box only mirrors it. Typing
// may leave the range (the limits apply when the control is left); keys, the arrows and
// SetValue always keep it in range.
#include "foundation/ui/VclControls.h"

#include <QLineEdit>
#include <QWidget>

#include <string>

class QToolButton;

namespace foundation {

class TFloatSpinEdit;

// The edit part: passes only control characters, '+', '-', digits and the decimal separator.
class TMyEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TMyEdit(TFloatSpinEdit* owner);
  static bool IsAllowedChar(QChar ch);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  TFloatSpinEdit* owner_;
};

// The two arrow buttons; only their clicks are used.
class TUpDown : public QWidget {
  Q_OBJECT
public:
  explicit TUpDown(QWidget* parent);
  QToolButton* ButtonUp;
  QToolButton* ButtonDown;
};

class TFloatSpinEdit : public QWidget {
  Q_OBJECT
public:
  explicit TFloatSpinEdit(QWidget* parent = nullptr);

  double Value() const { return FValue; }
  // Limited to MinValue..MaxValue; shown and reported only when it changes.
  void SetValue(double value);
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  double Increment() const { return FIncrement; }
  int Decimals() const { return FDecimals; }
  void SetMinValue(double value) { FMinValue = value; }
  void SetMaxValue(double value) { FMaxValue = value; }
  void SetIncrement(double value) { FIncrement = value; }
  void SetDecimals(int value) { FDecimals = value; }

  // 0 decimals: rounded, halves to even; else fixed with trailing zeros (and a trailing '.')
  // removed. Fails "Float is NAN!" for NaN.
  std::string ValueAsString(int HowManyDecimals) const;
  std::string ValueAsString() const { return ValueAsString(FDecimals); }
  static std::string FormatValue(double value, int decimals);

  QString Hint() const;
  void SetHint(const QString& hint);

  TNotifyEvent OnChange;

  TMyEdit* EditBox;
  TUpDown* UpDown;

protected:
  friend class TMyEdit;
  // Keys of the edit box; true when the key was used up.
  bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void EditTextChanged();
  void EditExit();
  void ShowValue();
  void resizeEvent(QResizeEvent* event) override;

private:
  double FValue = 0;
  double FMinValue = -10;
  double FMaxValue = 10;
  double FIncrement = 0.1;
  int FDecimals = 2;
};

} // namespace foundation
