#pragma once
// A line edit with its own caption label and a validity colour: light green for valid, light red
// for invalid, the normal colour otherwise. With file checking on, every change of the text
// sets the validity by whether it names an existing file.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace tarifex {

enum TValidity { vaNone, vaValid, vaInvalid };

inline constexpr unsigned kValidColorRgb = 0x91FF79;   // RGB 145, 255, 121
inline constexpr unsigned kInvalidColorRgb = 0xFFD0D0; // RGB 255, 208, 208

class TQuarnLabelEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TQuarnLabelEdit(QWidget* parent = nullptr);
  ~TQuarnLabelEdit() override;

  // The caption label; the window places it (above or beside the edit).
  QLabel* EditLabel() const { return FEditLabel; }

  bool CheckFileEx() const { return FCheckFileEx; }
  void SetCheckFileEx(bool value) { FCheckFileEx = value; }
  TValidity Valid() const { return FValid; }
  // Stores the validity and sets the background colour.
  void SetValid(TValidity value);

  // Fired by the Enter key.
  std::function<void(QObject* Sender)> FPressEnter;
  // The ordinary change event, after the validity check.
  std::function<void(QObject* Sender)> OnChange;

protected:
  virtual void Change();
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool FCheckFileEx = false;
  TValidity FValid = vaNone;
  QPointer<QLabel> FEditLabel;
};

} // namespace tarifex
