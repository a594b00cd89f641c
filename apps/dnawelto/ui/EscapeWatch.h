#pragma once
// Watches the whole application for the Escape key while a long run is under way on the GUI
// thread: whatever window has the focus, a press sets the flag that the run tests between steps.
#include <QObject>

namespace dnawelto {

class TEscapeWatch : public QObject {
public:
  TEscapeWatch();           // installs itself on the application, when there is one
  ~TEscapeWatch() override; // and removes itself

  bool Pressed() const { return FPressed; }
  void Press() { FPressed = true; }
  void Reset() { FPressed = false; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool FPressed = false;
};

} // namespace dnawelto
