/*
 * Stacks chromatogram displays in a scrolling box, each followed by a splitter that resizes it.
 * One list holds displays and splitters from top to bottom, and positions are worked out by adding
 * up their heights in that order, so the list and the layout must stay in step. Scrolling,
 * resizing and splitter moves all lead to the same check, which tells each display whether it can
 * be seen. Which display is active is not stored here but asked of the displays themselves.
 * Settings are passed on to the displays that exist when a setter is called.
 */
#include "apps/dnawelto/ui/ChromaSupport.h"

#include "foundation/ui/cvSplitter.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"
#include "sequence/Cube.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace dnawelto {

using platform::Assert;

namespace {

constexpr int kSplitterHeight = 4;

// A display's own height is its least height: when the stack is shorter than the box, the
// displays share the spare height instead of leaving an empty band under the last one. A
// splitter keeps a fixed height.
int StackedHeight(const QWidget* control) {
  return qobject_cast<const TChromaDisplay*>(control) ? control->minimumHeight()
                                                      : control->maximumHeight();
}

// Only the minimum is fixed. The open maximum lets the layout stretch the display when there is
// height to spare.
void SetOwnHeight(QWidget* display, int height) {
  display->setMinimumHeight(height);
  display->setMaximumHeight(QWIDGETSIZE_MAX);
}

} // namespace

TChromaSupport::TChromaSupport(QWidget* AOwner) : QScrollArea(AOwner) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setTracking(true);
  // Lets the scroll area stretch the box to the viewport when the stack is shorter, which is where
  // the spare height comes from.
  setWidgetResizable(true);

  FBox = new QWidget;
  FBox->setAutoFillBackground(true);
  QPalette palette = FBox->palette();
  palette.setColor(QPalette::Window, QColor(0x86, 0x8A, 0x9B));
  FBox->setPalette(palette);
  // The viewport gets the same colour, so that no differently coloured area shows around the box.
  viewport()->setPalette(palette);
  FLayout = new QVBoxLayout(FBox);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(0);
  // The box is one pixel taller than the stack (DecideVisibility): that pixel stays below the
  // last splitter, so the displays keep their own heights until the box is really taller.
  FLayout->addSpacing(1);
  setWidget(FBox);

  // Scrolling moves displays in and out of the viewport, so their visibility is checked again at
  // each change.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { UpdateScreenVisibility(); });
}

// The displays are deleted while this object's members still exist, since their callbacks refer
// back to it.
TChromaSupport::~TChromaSupport() { Clear(); }

// ---------------------------------------------------------------- displays

TChromaDisplay* TChromaSupport::CreateNewViewer(sequence::TCubeObj* Cube, bool OwnCube) {
  // Painting is held back until the display and its splitter are both in place; the matching call
  // near the end must be reached for the box to paint again.
  setUpdatesEnabled(false);
  auto* display = new TChromaDisplay(FBox);
  SetOwnHeight(display, FDefHeight);
  display->resize(viewport()->width(), FDefHeight);
  // The setters reach only the displays present when they are called, so a new one is given the
  // stored values.
  display->SetInfoLinePos(FInfoLinePos);
  display->SetShowToolBox(FShowToolBox);
  // OnSelectBase is looked up when the event occurs, so the handler may be set or replaced after
  // the viewer was created.
  display->OnSelectBase = [this](QObject* Sender, int& BasePos) {
    if (OnSelectBase) OnSelectBase(Sender, BasePos);
  };
  display->OnChromaMseDwn = [this, display](QObject*) { ChromaMouseDown(display); };
  // Inserted in front of the last layout item, the one-pixel spacing, which has to stay at the
  // bottom. The stretch of 1, the same for all displays, shares spare height evenly.
  FLayout->insertWidget(FLayout->count() - 1, display, 1);
  FControls.push_back(display);

  display->AssignCube(Cube, OwnCube);
  // Cube may be null; the hint then shows the title without a name.
  display->setToolTip(
      QString::fromStdString("Chromatogram viewer\r\n" + (Cube ? Cube->ShortName() : "")));
  // InSight adds up the heights of the entries above, so it gives an answer before the layout has
  // placed the new widget.
  display->SetScrnVisible(InSight(*display));

  auto* splitter = new foundation::TQuarnSplitter(FBox);
  splitter->SetAlign(foundation::alTop);
  splitter->SetHeight(kSplitterHeight);
  // StackedHeight reads a splitter's maximum height, so this value also enters all position sums.
  splitter->setMaximumHeight(kSplitterHeight);
  splitter->SetMinSize(1);
  splitter->SetColor(0x0078FF); // #FF7800
  splitter->SetResizeStyle(foundation::rsUpdate);
  splitter->SetBeveled(true);
  splitter->setToolTip(QStringLiteral("Resize chromatogram"));
  splitter->SetAutoSnap(false);
  // A dragged splitter changes how much of the stack fits, so displays may come into sight or
  // leave it without any scrolling.
  splitter->OnMoved = [this](QObject*) { UpdateScreenVisibility(); };
  FLayout->insertWidget(FLayout->count() - 1, splitter);
  // The splitter must directly follow its display in the list, because Remove takes the entry
  // after a display to be its splitter.
  FControls.push_back(splitter);

  DecideVisibility();
  setUpdatesEnabled(true);
  return display;
}

// Deletes the display together with the splitter below it, so the caller's pointer is invalid
// afterwards. If the display was the active one, no other takes its place.
void TChromaSupport::Remove(TChromaDisplay* aChroma) {
  Assert(aChroma != nullptr, "TChromaSupport.Remove - Chroma=NIL");
  const auto it = std::find(FControls.begin(), FControls.end(), aChroma);
  Assert(it != FControls.end(), "TChromaSupport.Remove - the viewer is not in the box");
  const auto next = it + 1;
  if (next != FControls.end() && qobject_cast<foundation::TQuarnSplitter*>(*next)) {
    delete *next;
    FControls.erase(next);
  }
  FControls.erase(std::find(FControls.begin(), FControls.end(), aChroma));
  delete aChroma;
  DecideVisibility();
  UpdateScreenVisibility();
}

// A sample that is not shown is ignored. If several displays show it, one call removes just the
// lowest of them.
void TChromaSupport::Remove(const sequence::TCubeObj* Cube) {
  Assert(Cube != nullptr, "TChromaSupport.Remove - Cube=NIL");
  if (TChromaDisplay* display = GetChroma(Cube)) Remove(display);
}

void TChromaSupport::Clear() {
  // Last first; a display detaches itself from its sample as it goes.
  while (!FControls.empty()) {
    delete FControls.back();
    FControls.pop_back();
  }
  // With the list empty, this hides the whole box.
  DecideVisibility();
}

// Builds a new list from top to bottom at each call. Callers can therefore walk it while FControls
// changes, but its pointers are good only as long as the displays live.
std::vector<TChromaDisplay*> TChromaSupport::Displays() const {
  std::vector<TChromaDisplay*> displays;
  for (QWidget* control : FControls)
    if (auto* display = qobject_cast<TChromaDisplay*>(control)) displays.push_back(display);
  return displays;
}

int TChromaSupport::Count() const { return static_cast<int>(Displays().size()); }

TChromaDisplay* TChromaSupport::GetChroma(int Row) const {
  // Only the upper end is asserted; a negative Row passes this check and gets nullptr below.
  Assert(Row < NrOfDisplays(),
         "Invalid index in TChromaSupport.GetChroma - " + std::to_string(Row));
  const std::vector<TChromaDisplay*> displays = Displays();
  if (Row < 0 || Row >= static_cast<int>(displays.size())) return nullptr;
  return displays[static_cast<size_t>(Row)];
}

TChromaDisplay* TChromaSupport::GetChroma(const sequence::TCubeObj* Cube) const {
  Assert(Cube != nullptr, "TChromaSupport.GetChroma - Cube=NIL");
  const std::vector<TChromaDisplay*> displays = Displays();
  // Searched from the bottom up, so the display added last wins when a sample is shown twice.
  for (auto it = displays.rbegin(); it != displays.rend(); ++it)
    if ((*it)->Cube() == Cube) return *it;
  return nullptr;
}

// ---------------------------------------------------------------- the active display

TChromaDisplay* TChromaSupport::GetActiveChroma() const {
  for (TChromaDisplay* display : Displays())
    if (display->IsActive()) return display;
  return nullptr;
}

// Passing null deactivates all displays. A display that is already active returns at once, without
// being scrolled into view.
void TChromaSupport::SetActiveChroma(TChromaDisplay* Value) {
  if (Value && Value->IsActive()) return;
  for (TChromaDisplay* display : Displays())
    display->SetIsActive(display == Value);
  // Without a scroll range the whole stack is visible and there is nowhere to scroll to.
  if (Value && verticalScrollBar()->maximum() > 0) AutoScrollInView(Value);
  if (TChromaDisplay* active = GetActiveChroma()) active->DrawSampleNameInChroma();
}

// Ignores case and takes the first match from the top. Displays without a sample are skipped
// before their name is asked for. When nothing matches, the active display stays as it was.
bool TChromaSupport::SetActiveChromaByName(const std::string& FullName) {
  const std::string wanted = platform::FoldCase(FullName);
  for (TChromaDisplay* display : Displays())
    if (display->Cube() && platform::FoldCase(display->getCubFullName()) == wanted) {
      SetActiveChroma(display);
      return true;
    }
  return false;
}

// Number counts from 0. A value outside the range activates nothing but still deactivates every
// display; unlike SetActiveChroma, this also scrolls to a display that was already active.
void TChromaSupport::SetActiveChromaByNo(int Number) {
  const std::vector<TChromaDisplay*> displays = Displays();
  for (int i = 0; i < static_cast<int>(displays.size()); ++i)
    displays[static_cast<size_t>(i)]->SetIsActive(i == Number);
  if (Number >= 0 && Number < static_cast<int>(displays.size()))
    AutoScrollInView(displays[static_cast<size_t>(Number)]);
}

void TChromaSupport::DeactivateAll() {
  for (TChromaDisplay* display : Displays())
    display->SetIsActive(false);
}

// OnActChromChng is raised only for a click that changes the active display. The SetActive methods
// do not raise it, so a handler may call them without being called again.
void TChromaSupport::ChromaMouseDown(TChromaDisplay* Display) {
  if (Display->IsActive()) return;
  SetActiveChroma(Display);
  if (OnActChromChng) OnActChromChng(this);
}

// ---------------------------------------------------------------- cursor and sizes

void TChromaSupport::UpdateCursor(int CursorPos) {
  for (TChromaDisplay* display : Displays()) {
    if (!display->Cube()) continue;
    // With an offset of 10 the read starts at column 11: cursor 11 becomes base 1, cursor 10
    // becomes -1 and cursor 9 becomes -2. The result is never 0.
    const int offset = display->Cube()->AsmOffset();
    const int start = offset + 1;
    // Before the read: -1 for the column just before it, -2 for the one before that, ...
    display->SetCursPos(CursorPos < start ? CursorPos - start : CursorPos - offset);
  }
}

int TChromaSupport::LongestChromatogram() const {
  int longest = 0;
  for (TChromaDisplay* display : Displays())
    if (display->Cube()) longest = std::max(longest, display->Cube()->NoOfBases());
  return longest;
}

// Leaves out the splitter under the last display. Two displays of 100 with splitters of 4 end at
// 100 + 4 + 100 = 204, while WantedHeight gives 208.
int TChromaSupport::LastChromaBottom() const {
  int top = 0, bottom = 0;
  for (QWidget* control : FControls) {
    if (qobject_cast<TChromaDisplay*>(control)) bottom = top + StackedHeight(control);
    top += StackedHeight(control);
  }
  return bottom;
}

int TChromaSupport::WantedHeight() const {
  int bottom = 0;
  for (QWidget* control : FControls)
    bottom += StackedHeight(control);
  return bottom;
}

void TChromaSupport::DecideVisibility() {
  if (FControls.empty()) {
    resize(width(), 0);
    hide();
  } else {
    // The extra pixel makes room for the spacing at the end of the layout; without it the displays
    // would have to share a height one pixel too small.
    resize(width(), WantedHeight() + 1);
    show();
  }
}

// Zero and negative heights are ignored. FDefHeight is left alone, so viewers created later still
// start with the default height.
void TChromaSupport::ResizeAllChromas(int NewHeight) {
  if (NewHeight <= 0) return;
  for (TChromaDisplay* display : Displays())
    SetOwnHeight(display, NewHeight);
  UpdateScreenVisibility();
}

void TChromaSupport::DisableAllHints() {
  // Reaches the controls and child widgets that exist now; viewers added afterwards keep their
  // hints until this is called again.
  for (QWidget* control : FControls) {
    control->installEventFilter(this);
    for (QWidget* part : control->findChildren<QWidget*>())
      part->installEventFilter(this);
  }
}

bool TChromaSupport::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops the event, so the hint does not appear. Everything else passes through
  // unchanged.
  if (event->type() == QEvent::ToolTip) return true;
  return QScrollArea::eventFilter(watched, event);
}

void TChromaSupport::ShowOrigBases(bool Show) {
  for (TChromaDisplay* display : Displays()) {
    // A plain field that triggers nothing by itself, so the redraw has to be asked for.
    display->ShowOrigBases = Show;
    display->DrawChroma();
  }
}

void TChromaSupport::HilightIUPACs(bool Show) {
  for (TChromaDisplay* display : Displays()) {
    display->SetHilightIUPACs(Show);
    display->DrawChroma();
  }
}

void TChromaSupport::SetShowToolBox(bool Value) {
  // Kept as well as passed on, because CreateNewViewer hands the stored value to later displays.
  FShowToolBox = Value;
  for (TChromaDisplay* display : Displays())
    display->SetShowToolBox(Value);
}

void TChromaSupport::SetInfoLinePos(int Value) {
  FInfoLinePos = Value;
  for (TChromaDisplay* display : Displays())
    display->SetInfoLinePos(Value);
}

void TChromaSupport::SetInfoLineType(TInfoLnType Value) {
  FInfoLinetype = Value;
  for (TChromaDisplay* display : Displays())
    display->SetInfoLineType(Value);
}

// ---------------------------------------------------------------- what is in sight

bool TChromaSupport::InSight(const TChromaDisplay& Display) const {
  int top = 0;
  for (QWidget* control : FControls) {
    if (control == &Display) break;
    top += StackedHeight(control);
  }
  // From here top is relative to the viewport. With heights of 100 and 4 and a scroll position of
  // 100, the first display spans -100 to 0 and is out of sight, while the second starts at 4. A
  // display that merely touches an edge does not count as visible.
  top -= verticalScrollBar()->value();
  return top < viewport()->height() && top + StackedHeight(&Display) > 0;
}

void TChromaSupport::UpdateScreenVisibility() {
  // A display that stays in sight keeps its picture: only those that come into sight draw.
  for (TChromaDisplay* display : Displays()) {
    const bool inSight = InSight(*display);
    if (inSight != display->ScrnVisible()) display->SetScrnVisible(inSight);
  }
}

// Scrolls no further than needed, and not at all if the control is already fully visible. In a
// viewport of 300 at position 0, a display from 208 to 308 moves the bar to min(208, 8) = 8. For
// one taller than the viewport, from 104 to 504, min(104, 204) = 104 puts its top edge in view
// rather than its end.
void TChromaSupport::AutoScrollInView(QWidget* AControl) {
  int top = 0;
  for (QWidget* control : FControls) {
    if (control == AControl) break;
    top += StackedHeight(control);
  }
  const int bottom = top + StackedHeight(AControl);
  QScrollBar* bar = verticalScrollBar();
  if (top < bar->value())
    bar->setValue(top);
  else if (bottom > bar->value() + viewport()->height())
    bar->setValue(std::min(top, bottom - viewport()->height()));
  // The scroll bar signals only when its value changes, so the check is also made directly for the
  // case where it did not move.
  UpdateScreenVisibility();
}

void TChromaSupport::resizeEvent(QResizeEvent* event) {
  // The base class goes first, so that the check below sees the updated viewport and scroll range.
  QScrollArea::resizeEvent(event);
  UpdateScreenVisibility();
}

} // namespace dnawelto
