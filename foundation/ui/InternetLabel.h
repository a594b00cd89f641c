#pragma once
// A hyperlink label: clicking it opens its link with the desktop's default program. Only web
// addresses (http, https, ftp, mailto) are opened; anything else is refused with the message of
// that rule. Blue until visited, purple after, red with an underline under the mouse.
#include "foundation/cGraphUtil.h"
#include "foundation/ui/VclControls.h"

#include <QLabel>

#include <functional>
#include <string>

namespace foundation {

// The handler may change CanActivate.
using TOnLinkActivating = std::function<void(QObject* Sender, bool& CanActivate)>;

class TInternetLabel : public QLabel {
  Q_OBJECT
public:
  explicit TInternetLabel(QWidget* parent = nullptr);

  std::string Link() const { return FLink; }
  // With LinkHint on, the hint (tooltip) becomes the link.
  void SetLink(const std::string& value);
  bool LinkHint() const { return FAutoHint; }
  void SetLinkHint(bool value) { FAutoHint = value; }
  bool Visited() const { return FVisited; }
  void SetVisited(bool value);
  TColor VisitedColor() const { return FVisitedCl; }
  TColor NotVisitedColor() const { return FNVisitedCl; }
  TColor OverColor() const { return FOverCl; }
  void SetVisitedColor(TColor value);
  void SetNotVisitedColor(TColor value);
  void SetOverColor(TColor value);
  bool MouseOver() const { return FMouseOver; }
  // The colour the text is drawn in now.
  TColor FontColor() const { return FFontColor; }

  // Setting it on shows "Internet Label 2.0".
  bool About() const { return FAbout; }
  void SetAbout(bool value);

  // OnClick, then Visit.
  virtual void Click();
  // Opens the link when CanActivateLink agrees; Visited tells whether it could be opened.
  void Visit();
  // The link is not empty, unless OnLinkActivating decides otherwise.
  virtual bool CanActivateLink();

  TNotifyEvent OnClick;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TOnLinkActivating OnLinkActivating;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void ApplyColor(TColor color);
  void ApplyRestingColor();

  bool FAbout = false;
  bool FMouseOver = false;
  std::string FLink;
  bool FAutoHint = false;
  bool FVisited = false;
  TColor FVisitedCl = clPurple;
  TColor FNVisitedCl = clBlue;
  TColor FOverCl = clRed;
  TColor FFontColor = clBlue;
};

} // namespace foundation
