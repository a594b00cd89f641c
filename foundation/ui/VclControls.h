#pragma once
// Small controls the windows need where Qt has no widget with the same behaviour: an integer
// spin box whose limits are soft (the text may leave the range; the limits apply on leaving the
// control), a group of radio buttons with one item index, an on/off switch, a hot-key field, a
// coloured shape and a frame (a reusable part of a window whose controls keep their values in
// a section named after the frame).
#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QRadioButton;

namespace foundation {

using TNotifyEvent = std::function<void(QObject* Sender)>;

// How a control is aligned inside its parent.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// A control built of child widgets that are its own parts (not controls of the window): form
// storage neither lists nor stores them.
void MarkOwnsItsParts(QWidget* control);
bool OwnsItsParts(const QObject* control);

// Integer spin box. MinValue and MaxValue limit the arrows and SetValue, and the typed value
// when the control is left; equal limits mean no limits. The text itself may hold any integer,
// so a control can show that it is out of range.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  // The typed number; MinValue when the text is no number.
  int Value() const;
  // Limited to the range.
  void SetValue(int value);
  // As if typed: the value follows without limits.
  void SetText(const QString& text);
  int MinValue() const { return FMinValue; }
  int MaxValue() const { return FMaxValue; }
  void SetMinValue(int value) { FMinValue = value; }
  void SetMaxValue(int value) { FMaxValue = value; }
  int Increment() const { return singleStep(); }
  void SetIncrement(int value) { setSingleStep(value); }

  TNotifyEvent OnChange;

  void stepBy(int steps) override;

protected:
  // Runs on every change of the value; fires OnChange.
  virtual void Change();
  void focusOutEvent(QFocusEvent* event) override;
  int CheckValue(int value) const;

private:
  int FMinValue = 0;
  int FMaxValue = 0;
};

// A group box of radio buttons built from Items; ItemIndex is the checked one (-1: none).
class TRadioGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  void SetItems(const QStringList& items);
  QStringList Items() const;
  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton* Button(int index) const;

  TNotifyEvent OnClick;

private:
  std::vector<QRadioButton*> buttons_;
};

// An on/off switch: a checkable button drawn as a sliding knob.
class TToggleSwitch : public QAbstractButton {
  Q_OBJECT
public:
  explicit TToggleSwitch(QWidget* parent = nullptr);
  bool IsOn() const { return isChecked(); }
  void SetOn(bool on) { setChecked(on); }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

// A field that records one key combination; HotKey is Qt's combined key and modifier value
// (0: none).
class THotKey : public QKeySequenceEdit {
  Q_OBJECT
public:
  explicit THotKey(QWidget* parent = nullptr);
  int HotKey() const;
  void SetHotKey(int combined);
};

// A rectangle filled with a brush colour (0x00BBGGRR).
class TShape : public QWidget {
  Q_OBJECT
public:
  explicit TShape(QWidget* parent = nullptr);
  uint32_t BrushColor() const { return FBrushColor; }
  void SetBrushColor(uint32_t color);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  uint32_t FBrushColor = 0xFFFFFF;
};

// A reusable part of a window. Its controls keep their values in the section named after the
// frame rather than after the window.
class TFrame : public QWidget {
  Q_OBJECT
public:
  explicit TFrame(QWidget* parent = nullptr) : QWidget(parent) {}
};

} // namespace foundation
