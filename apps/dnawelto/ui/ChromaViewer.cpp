/*
 * Shows one read's chromatogram: the traces, base letters, quality values, cursor and trimmed ends
 * are painted into a bitmap, which the child TChromaImage copies to the screen. Placing the cursor
 * on a base yields the first sample in view and the blank margin before sample 1; FChromaShift is
 * derived from both, and drawing puts sample s at x = s + FChromaShift. Many setters change a
 * field and redraw, while a resize rebuilds layout, bitmap and scale, in that order, before it
 * draws. Text written straight onto the bitmap lasts until the next redraw. The cursor and
 * quality-bar images are static, shared by the displays.
 */
#include "apps/dnawelto/ui/ChromaViewer.h"

#include "apps/dnawelto/ui/ChromaCanvas.h"

#include "foundation/ccCore.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/cvFloatSpinEdit.h"
#include "platform/Assert.h"
#include "sequence/Cube.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace dnawelto {

using foundation::TColor;
using platform::Assert;

namespace {

constexpr int kToolPanelWidth = 33;
// AssignCube refuses a sample below either of these two limits.
constexpr int kMinTraceSamples = 50;
constexpr int kMinBases = 5;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kNameBackground = 0xFFFFFF99;
constexpr QRgb kCrossLine = 0xFF7F007F;
constexpr QRgb kCrossCentre = 0xFF005F00;
constexpr QRgb kLinkPen = 0xFFC0C0C0;
constexpr QRgb kIupacBrush = 0xFFFF93F7;
constexpr QRgb kIupacPen = 0xFFFF55F2;
constexpr QRgb kTooShortText = 0xFF00007F;
// A TColor keeps blue in the high byte and red in the low one, the reverse of QRgb, so the two
// kinds must pass through ToRgb and FromRgb and never be assigned directly.
constexpr TColor kInactiveBackground = 0xF9F0F1; // #F1F0F9
constexpr TColor kActiveBackground = 0xEFFEEE;   // #EEFEEF

// The alpha byte is forced to opaque because paintEvent copies the bitmap without blending.
QRgb ToRgb(TColor Color) { return foundation::ToQColor(Color).rgb() | 0xFF000000; }
TColor FromRgb(QRgb Color) { return foundation::FromQColor(QColor::fromRgb(Color)); }

// Texts are sized in points as on a 96-dpi screen, whatever the image's resolution.
QFont ChromaFont(int Points) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // Fixing the size in pixels makes it independent of the paint device: 8 points become 10.67,
  // rounded to 11 pixels, 7 become 9 and 6 become 8.
  font.setPixelSize(static_cast<int>(std::lround(Points * 96.0 / 72.0)));
  return font;
}

// The fonts of the drawing, made once: building a font per letter would cost more than the
// letters themselves.
struct RChromaFonts {
  QFont Size6 = ChromaFont(6), Size7 = ChromaFont(7);
};

const RChromaFonts& Fonts() {
  // Built on the first call and not at program start, because a QFont needs the application object
  // to exist.
  static const RChromaFonts fonts;
  return fonts;
}

// Text with its top-left corner at (X, Y), on an opaque box when Background is not 0.
void TextOut(QPainter& p, const QFont& Font, int X, int Y, const QString& Text, QRgb Color,
             QRgb Background = 0) {
  p.setFont(Font);
  const QFontMetrics metrics(Font);
  // The box is measured with the same metrics as the text, so it fits the glyphs exactly; it has
  // to be filled before the text is drawn over it.
  if (Background != 0)
    p.fillRect(QRect(X, Y, metrics.horizontalAdvance(Text), metrics.height()),
               QColor::fromRgb(Background));
  p.setPen(QColor::fromRgb(Color));
  // drawText takes the baseline, so the ascent is added to turn the top edge Y into one.
  p.drawText(X, Y + metrics.ascent(), Text);
}

bool IsTwoBaseCode(char16_t L) {
  // The set also holds B, D, H and V, which stand for three bases each. N and the gap are not in
  // it, so they never get the pink box. Only upper case matches; DrawLetters converts the letter
  // first.
  return std::u16string_view(u"BDHKMRSVWY").find(L) != std::u16string_view::npos;
}

QString FileLabel(const std::string& Name) {
  return QStringLiteral("File: ") + QString::fromStdString(Name);
}

} // namespace

// ---------------------------------------------------------------- TChromaImage

TChromaImage::TChromaImage(QWidget* parent) : QWidget(parent) {
  // Qt then does not erase the background before a paint, so the bitmap has to cover the whole
  // widget; ResetBitmap keeps the two the same size.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChromaImage::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Every pixel of the bitmap is opaque: copied, not blended.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // Only the exposed rectangle is copied, at the same place in bitmap and widget, so no scaling
  // takes place.
  p.drawImage(event->rect(), Bitmap, event->rect());
}

void TChromaImage::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event);
}

void TChromaImage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDblClick) OnDblClick(event);
}

// ---------------------------------------------------------------- shared bitmaps

QImage* TChromaDisplay::FCursorBmp = nullptr;
QImage* TChromaDisplay::FQvBmp = nullptr;

// Only the pointer is kept: the image stays the caller's and must outlive its use here. Passing
// null switches the cursor off for every display at its next draw.
void TChromaDisplay::SetCursor(QImage* Value) { FCursorBmp = Value; }
void TChromaDisplay::SetQvBitmap(QImage* Value) { FQvBmp = Value; }

namespace {
// One column of colours from top to bottom, each row Width pixels wide.
void PaintRows(QImage& Image, int Width, std::initializer_list<QRgb> Rows) {
  // The image behind the reference is replaced, not the pointer to it, so displays that share it
  // see the new picture at their next draw.
  Image = QImage(Width, static_cast<int>(Rows.size()), QImage::Format_ARGB32);
  int y = 0;
  for (QRgb colour : Rows) {
    for (int x = 0; x < Width; ++x)
      Image.setPixel(x, y, colour);
    ++y;
  }
}
} // namespace

void TChromaDisplay::CreateCursorBitmap() {
  // SetCursor has to supply an image first; without one there is nothing to fill. The single
  // column of five reds is stretched to the cursor's size when it is drawn.
  if (!FCursorBmp) return;
  PaintRows(*FCursorBmp, 1, {0xFFFF0000, 0xFFFF0000, 0xFFE00000, 0xFFD00000, 0xFFC00000});
}

void TChromaDisplay::CreateQvBitmap() {
  if (!FQvBmp) return;
  PaintRows(*FQvBmp, 1,
            {0xFF00FF00, 0xFF00F000, 0xFF00E800, 0xFF00E000, 0xFF00D800, 0xFF00D000, 0xFF00C800,
             0xFF00C000});
}

void TChromaDisplay::CreateQvBitmapFilled() {
  if (!FQvBmp) return;
  // Seven pixels wide, the width of a quality bar in DrawLetters, so only its height gets
  // stretched.
  PaintRows(*FQvBmp, 7, {0xFF00FF00, 0xFF00FF00, 0xFF00E000, 0xFF00D000, 0xFF00C000});
}

// ---------------------------------------------------------------- creation

TChromaDisplay::TChromaDisplay(QWidget* AOwner) : QWidget(AOwner) {
  FBadEndsClr = 0xFFC0C0C0;
  FColorPasiveBkg = ToRgb(kInactiveBackground);
  FColorActiveBkg = ToRgb(kActiveBackground);
  // Must match the inactive state, because the setters of the two background colours compare
  // FColorBckgrnd with them to learn which one is in use.
  FColorBckgrnd = FColorPasiveBkg;
  FTraceCol32A = 0xFF00C000;
  FTraceCol32C = 0xFF0000FF;
  FTraceCol32G = 0xFF000000;
  FTraceCol32T = 0xFFFF0000;
  FTraceCol32N = 0xFF808080;
  FSelColor = 0xFFFFFF00;

  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  Display = new TChromaImage(this);
  Display->setObjectName(QStringLiteral("Display"));
  Display->OnMouseDown = [this](QMouseEvent* event) { DisplayMouseDown(event); };
  Display->OnDblClick = [this](QMouseEvent*) { DisplayDblClick(); };

  RightPnl = new QWidget(this);
  RightPnl->setObjectName(QStringLiteral("RightPnl"));
  RightPnl->setAutoFillBackground(true);
  palette.setColor(QPalette::Window, foundation::ToQColor(kInactiveBackground));
  RightPnl->setPalette(palette);
  // Lets eventFilter see a double click on the panel, which hides it.
  RightPnl->installEventFilter(this);

  ShowA = MakeButton("ShowA", "A", "Show/hide A trace", 2, 1, 15, 16, true);
  ShowC = MakeButton("ShowC", "C", "Show/hide C trace", 2, 17, 15, 16, true);
  ShowG = MakeButton("ShowG", "G", "Show/hide G trace", 17, 1, 15, 16, true);
  ShowT = MakeButton("ShowT", "T", "Show/hide T trace", 17, 17, 15, 16, true);
  btnShowLinks = MakeButton("btnShowLinks", "L", "Show the links between peaks and bases", 9, 65,
                            18, 18, false);
  btnShowSamples =
      MakeButton("btnShowSamples", "S", "Show the actual sample points", 9, 82, 18, 18, false);
  btnHighlightSNP = MakeButton("btnHighlightSNP", "M", "Highlight IUPAC bases in pink color.", 9,
                               99, 18, 18, true);

  UpDown = new foundation::TUpDown(RightPnl);
  UpDown->setObjectName(QStringLiteral("UpDown"));
  UpDown->setGeometry(9, 38, 17, 25);
  // The hint is shown until the first click; UpDownClick then removes it.
  UpDown->setToolTip(QStringLiteral("Peak height (resize the peaks vertically)"));
  for (QToolButton* arrow : {UpDown->ButtonUp, UpDown->ButtonDown})
    arrow->setAutoRepeat(true);
  connect(UpDown->ButtonUp, &QToolButton::clicked, this, [this] { UpDownClick(true); });
  connect(UpDown->ButtonDown, &QToolButton::clicked, this, [this] { UpDownClick(false); });

  // The cursor is on by default; it is drawn once the shared bitmap exists (checked per draw).
  resize(200, 86);
  // A widget that is not yet shown gets its resize event only later, so layout and bitmap are made
  // by hand here. SetInfoLinePos comes last because it takes its percentage from the height LayOut
  // gave to Display.
  LayOut();
  ResetBitmap();
  SetInfoLinePos(25);
}

// The child widgets are deleted by their Qt parent; only the sample needs letting go.
TChromaDisplay::~TChromaDisplay() { ReleaseCube(); }

QToolButton* TChromaDisplay::MakeButton(const char* Name, const char* Caption, const char* Hint,
                                        int Left, int Top, int Width, int Height, bool Down) {
  auto* button = new QToolButton(RightPnl);
  button->setObjectName(QString::fromLatin1(Name));
  button->setText(QString::fromLatin1(Caption));
  button->setToolTip(QString::fromLatin1(Hint));
  // The checked state is the only store for the trace, dots and links switches: the drawing code
  // and the ShowTrace getters read it from the button.
  button->setCheckable(true);
  button->setChecked(Down);
  button->setFocusPolicy(Qt::NoFocus);
  button->setGeometry(Left, Top, Width, Height);
  QFont font = button->font();
  font.setPixelSize(10);
  button->setFont(font);
  // The clicked signal comes from the user and not from setChecked, so setters that change a
  // button do not run ButtonClick and have to redraw themselves.
  connect(button, &QToolButton::clicked, this, [this] { ButtonClick(); });
  return button;
}

void TChromaDisplay::ButtonClick() {
  // The highlight switch is the one button state that is copied to a field, whichever button was
  // clicked; the others are read while drawing.
  FHilightIUPACs = btnHighlightSNP->isChecked();
  DrawChroma();
}

// ---------------------------------------------------------------- the sample

bool TChromaDisplay::AssignCube(sequence::TCubeObj* Obj, bool OwnCube) {
  // Runs before the new sample is checked, so that a refusal leaves an empty display and not the
  // old trace.
  Clear();
  ResetBitmap();
  Assert(Obj != nullptr, "TChromaDisplay.Obj is NIL!");
  // The old sample goes only once the new one is accepted, and then by the ownership it was
  // held with; re-assigning the sample already shown never frees it.
  sequence::TCubeObj* const old = FCub;
  const bool ownedOld = FOwnCube;
  // OnChange is unhooked first, so that a sample living on with its owner no longer calls this
  // display. When old and Obj are the same, the delete is skipped but FOwnCube still drops;
  // accepting the sample sets it anew from OwnCube.
  auto letGoOld = [&] {
    if (!old) return;
    old->OnChange = nullptr;
    if (ownedOld && old != Obj) delete old;
    FCub = nullptr;
    FOwnCube = false;
  };

  // A sample without a trace is refused silently; one that is merely short gets a message on the
  // display.
  if (!Obj->HasChroma() || Obj->NoOfSamples() == 0) {
    letGoOld();
    return false;
  }
  Assert(Obj->NoOfSamples() >= 0,
         "Invalid number of samples in chromatogram: " + std::to_string(Obj->NoOfSamples()));
  // 49 samples or 4 bases are enough for a refusal. FCub and FOwnCube are then left unset, so
  // drawing later finds no sample and no destructor frees Obj.
  if (Obj->NoOfSamples() < kMinTraceSamples || Obj->NoOfBases() < kMinBases) {
    letGoOld();
    QPainter p(&Display->Bitmap);
    TextOut(p, ChromaFont(8), 50, 20, QStringLiteral("This chromatogram is too short."),
            kTooShortText);
    p.end();
    Display->update();
    return false;
  }

  // Has to come before the two assignments, since it resets FCub and FOwnCube. It also clears
  // OnChange, which matters when the same sample is assigned again: the hook below puts it back.
  letGoOld();
  FCub = Obj;
  FOwnCube = OwnCube;
  FCub->OnChange = [this](sequence::TCubeAbstract*) { CubeChanged(); };
  // Needs FCub in place, because UpdateScrollBarVisibility does nothing without it. setRange can
  // move the bar's value up to 1 and thereby call SetSampleStart at once; InitialCentring settles
  // the final view afterwards.
  if (FScrollBar) {
    const int samples = FCub->NoOfSamples();
    UpdateScrollBarVisibility();
    FScrollBar->setRange(1, samples);
    FScrollBar->setSingleStep(20);
    // One step of the scroll bar serves as both the large change and the page.
    FScrollBar->setPageStep(std::max(1, samples / 30));
  }
  // The scale comes first because InitialCentring already draws, using FGnd and FPeakScale.
  ComputeScale();
  InitialCentring();
  return true;
}

void TChromaDisplay::ReleaseCube() {
  if (!FCub) return;
  // Unhooked before the delete and also for a sample that is not owned, whose later changes would
  // otherwise call into a display that may be gone.
  FCub->OnChange = nullptr;
  if (FOwnCube) delete FCub;
  FCub = nullptr;
  FOwnCube = false;
}

void TChromaDisplay::CubeChanged() {
  // Saved now because Clear sets FCursPos to 0. If the cursor stood on base 120 and the read was
  // cut to 100 bases, it goes to base 100.
  const int oldCursor = FCursPos;
  Clear();
  ComputeScale();
  if (oldCursor > FCub->NoOfBases()) SetCursPos(FCub->NoOfBases());
}

int TChromaDisplay::TraceLength() const { return FCub ? FCub->NoOfSamples() : 0; }

void TChromaDisplay::InitialCentring() {
  // The bar goes first: its signal moves the view to sample 1, and SetCursPos below then replaces
  // that with the centred view.
  if (FScrollBar && FScrollBar->isVisible()) FScrollBar->setValue(1);
  // For a trace wider than the display the base near sample width / 2 is chosen, so the view opens
  // at the start of the trace: with a width of 400 it is the base near sample 200. A trace that
  // fits is centred on its middle base instead.
  if (TraceLength() > width())
    SetCursPos(FCub->Sample2BaseApprox(std::max(1, width() / 2)));
  else
    SetCursPos(FCub->NoOfBases() / 2);
}

// Resets the view and the marks but keeps the sample, its ownership and the peak scale.
// FSampleStart becomes 0, which DrawChroma treats as nothing to draw yet; a later SetCursPos or
// SetSampleStart brings the trace back.
void TChromaDisplay::Clear() {
  // Inactive in its colours too, so that a later activation or deactivation is not skipped.
  ShowActiveState(false);
  FHighlightBase = 0;
  FHilightFromSample = 0;
  FHilightToSample = 0;
  FCrossAtSmpl = 0;
  FCursPos = 0;
  FCursAtSmpl = 0;
  FSampleStart = 0;
  FSmplDeviation = 0;
  FChromaShift = 0;
  Display->Bitmap.fill(FColorBckgrnd);
  Display->update();
}

void TChromaDisplay::ClearBitmap() {
  Display->Bitmap.fill(FColorBckgrnd);
  Display->update();
}

void TChromaDisplay::ResetBitmap() {
  // At least 1 by 1, since a QImage with a zero side is null and cannot be painted on. The image
  // is allocated anew only when the size changed.
  const QSize size = Display->size().expandedTo(QSize(1, 1));
  if (Display->Bitmap.size() != size) Display->Bitmap = QImage(size, QImage::Format_ARGB32);
  Display->Bitmap.fill(FColorBckgrnd);
}

const QImage& TChromaDisplay::Bitmap() const { return Display->Bitmap; }

// ---------------------------------------------------------------- scale and view

void TChromaDisplay::ComputeScale() {
  if (!FCub) return;
  const int samples = TraceLength();
  // The 14 rows below the ground line take the second row of letters, the IUPAC box and the foot
  // of the cursor; box and cursor end at FGnd + 11.
  FGnd = height() - 14;
  FGnd40 = static_cast<int>(std::nearbyint(FGnd * 0.4));
  // A start at or beyond the end of the trace is a view beyond the trace, as SetSampleStart
  // makes it, and stays one whatever the size.
  if (FSampleStart >= samples) FSampleStart = -1;
  FSampleEnd = FSampleStart < 0 ? samples : std::min(FSampleStart + width(), samples);
  // Zero is replaced by 1 because the scale divides by it.
  int average = FCub->AveragePeakHeight();
  if (average == 0) average = 1;
  // An average peak fills a fifth of the height: at height 100 and average 200 the scale is 0.1,
  // so the peak is 20 pixels high. A scale set with the arrows is overwritten here, also on a
  // resize.
  FPeakScale = static_cast<float>(height()) / (5.0f * static_cast<float>(average));
  FPeakScaleIncrmnt = FPeakScale / 8;
}

// Centres the view on base Value, counted from 1. Values outside the read are grid columns before
// or after it: they move the trace sideways to stay in step with the grid, pin FCursPos to the
// nearest end base and clear FCursorInsideSeq, which hides the cursor.
void TChromaDisplay::SetCursPos(int Value) {
  if (!FCub) return;
  const int h = width() / 2;
  const int samples = TraceLength();
  const int bases = FCub->NoOfBases();
  // Must start at 0, or the margin of an earlier position would be added to this one.
  FSmplDeviation = 0;
  int start;
  if (Value <= 0) {
    // A column before the read: 12 samples stand for one column.
    FCursorInsideSeq = false;
    FCursPos = 1;
    FCursAtSmpl = FCub->getPtr2Smpl(1);
    // With a width of 400, the first peak at sample 20 and Value -2, the start is 20 - 200 - 24 =
    // -204. That becomes a margin of 204 pixels, which puts the first base 24 pixels, two columns,
    // right of the centre.
    start = FCursAtSmpl - h - 12 * std::abs(Value);
    if (start < 1)
      FSmplDeviation = std::abs(start);
    else if (start > samples)
      start = samples - h;
  } else if (Value > bases) {
    FCursorInsideSeq = false;
    FCursPos = bases;
    FCursAtSmpl = FCub->getPtr2Smpl(bases);
    // With a width of 400, the last peak at sample 1000 of 1010 and Value 20 columns past the
    // read, the start is 1000 - 200 + 240 = 1040. That is past the trace, so SetSampleStart marks
    // the view as empty.
    start = FCursAtSmpl - h + 12 * (Value - bases);
  } else {
    FCursorInsideSeq = true;
    FCursPos = Value;
    FCursAtSmpl = FCub->getPtr2Smpl(Value);
    start = FCursAtSmpl - h;
    if (start < 1) {
      // The part of the half width that lies before sample 1 becomes the margin. A peak at sample
      // 20 in a width of 400 gives -180, so a margin of 180, a shift of 179 and the peak drawn at
      // x = 199.
      FSmplDeviation = std::abs(start);
      start = 1;
    } else if (start > samples) {
      start = samples - h;
    }
  }
  // Samples count from 1; a start below that lives on only as FSmplDeviation.
  SetSampleStart(std::max(start, 1));
}

// Also the target of the scroll bar. FSmplDeviation is taken as it stands, so SetCursPos has to
// set it before calling here.
void TChromaDisplay::SetSampleStart(int Value) {
  if (!FCub) return;
  const int samples = TraceLength();
  FSampleStart = Value;
  FSampleEnd = std::min(Value + width(), samples);
  // At or beyond the last sample nothing of the trace is in view.
  if (Value >= samples) {
    // -1 marks a view beyond the trace: DrawEnds then hatches the whole width and DrawChroma stops
    // before the traces.
    FSampleStart = -1;
    FSampleEnd = samples;
  }
  // Makes the first sample in view land at x = FSmplDeviation. It has to follow the correction of
  // FSampleStart above and precede the drawing.
  FChromaShift = FSmplDeviation - FSampleStart;
  DrawChroma();
}

void TChromaDisplay::SetHighlightBase(int Value) {
  FHighlightBase = Value;
  // 0 means no highlight; DrawChroma tests for it, so a base that has no peak simply clears the
  // old mark.
  FHilightFromSample = 0;
  FHilightToSample = 0;
  // Only a base of one of the four traces has a peak of its own to mark; an N or a gap has
  // none, and asking for its dome would fail.
  if (FCub && Value >= 1 && Value <= FCub->NoOfBases() &&
      std::u16string_view(u"ACGTacgt").find(FCub->getBase(Value)) != std::u16string_view::npos)
    FCub->ComputeDomeMargins(Value, FHilightFromSample, FHilightToSample);
  DrawChroma();
}

void TChromaDisplay::SetHighlightSmpl(int Value) {
  // A value of 0 or less removes the cross.
  FCrossAtSmpl = Value;
  DrawChroma();
}

void TChromaDisplay::SetPeakScaleFactor(float Value) {
  FPeakScale = Value;
  DrawChroma();
}

void TChromaDisplay::UpDownClick(bool Up) {
  // A step is an eighth of the scale ComputeScale found, so about eight clicks down flatten the
  // traces onto the ground line. The floor of 0 keeps them from being drawn upside down below it.
  if (Up)
    FPeakScale += FPeakScaleIncrmnt;
  else
    FPeakScale = std::max(0.0f, FPeakScale - FPeakScaleIncrmnt);
  UpDown->setToolTip(QString());
  DrawChroma();
  // Has to follow DrawChroma, which would wipe the text.
  WriteOnBitmap("Scale " + foundation::FormatRealDigits(3, true, FPeakScale) + "x", 8, 20, 8);
}

// Inverts the drawing's mapping from sample to x: with FSampleStart 501 and no margin, x 40 is
// sample 541. Returns -1 without a sample, within the margin and for a sample number outside 1 to
// TraceLength. The base is the one Sample2BaseApprox finds for that sample, so the click need not
// hit a peak.
int TChromaDisplay::getBaseAtMousePos(int XPos) const {
  if (!FCub) return -1;
  int sample;
  if (FChromaShift > 0) {
    if (XPos < FChromaShift) return -1;
    sample = XPos + FSampleStart - FChromaShift;
  } else {
    sample = XPos + FSampleStart;
  }
  if (sample < 1 || sample > TraceLength()) return -1;
  return FCub->Sample2BaseApprox(sample);
}

std::string TChromaDisplay::getCubFullName() const {
  Assert(FCub != nullptr, "TChromaDisplay.GetCubeFullName -> Cube=NIL");
  return FCub->FileName();
}

// ---------------------------------------------------------------- drawing

void TChromaDisplay::DrawChroma() {
  DrawChroma(Display->Bitmap);
  Display->update();
}

void TChromaDisplay::DrawChroma(QImage& aBitmap) {
  // Without a sample the bitmap is cleared even for a display out of sight.
  if (!FCub) {
    aBitmap.fill(FColorBckgrnd);
    return;
  }
  // A display out of sight leaves the bitmap untouched. Setters still store their values
  // meanwhile, and SetScrnVisible draws once it is back in sight.
  if (!FVisible || aBitmap.width() <= 1 || aBitmap.height() <= 1) return;

  aBitmap.fill(FColorBckgrnd);
  TChromaCanvas canvas(aBitmap);
  // What is painted later covers what came earlier: ends, highlight and cursor lie behind the
  // traces, the cross and the letters.
  DrawEnds(canvas);

  if (FHilightFromSample > 0 && FHilightFromSample >= FSampleStart &&
      FHilightFromSample <= FSampleEnd) {
    Assert(FHilightToSample >= FHilightFromSample);
    canvas.FillSpan(FHilightFromSample + FChromaShift, 0, FHilightToSample + FChromaShift, FGnd,
                    FSelColor);
  }

  // FSampleStart is -1 beyond the trace and 0 after Clear. DrawLetters asserts a start of at least
  // 1 and relies on this return.
  if (FSampleStart <= 0) return;
  // Cursor and letters start 3 pixels left of the peak, so that a narrow glyph sits about centred
  // under it. The cursor thus covers the 10 columns from 5 left of the peak to 4 right of it; a
  // QRect made from two points includes both, hence the - 1.
  const int x0 = FChromaShift - 3;
  // The shared bitmap may have gone since the cursor was switched on.
  const bool cursorBitmap = FCursorBmp && !FCursorBmp->isNull();
  if (FCursorVisib && cursorBitmap && FCursorInsideSeq && FCursAtSmpl >= FSampleStart &&
      FCursAtSmpl <= FSampleEnd)
    canvas.StretchDraw(QRect(QPoint(FCursAtSmpl + x0 - 2, FInfoLinePix + 12),
                             QPoint(FCursAtSmpl + x0 + 8 - 1, FGnd + 12 - 1)),
                       *FCursorBmp);
  DrawTraces(canvas);
  DrawCross(canvas);
  DrawLetters(canvas);
}

void TChromaDisplay::DrawEnds(TChromaCanvas& canvas) {
  const int h = canvas.Height();
  const int samples = TraceLength();
  const int bases = FCub->NoOfBases();
  if (NameBeforeChroma()) {
    // The hatch fills the margin before sample 1; the rectangle starts at -1, just outside the
    // image.
    Hatch(canvas.Image(), QRect(QPoint(-1, -1), QPoint(FSmplDeviation, h)), Qt::FDiagPattern);
    if (FCub->GoodQVStart() > 1)
      canvas.FillSpan(FSmplDeviation, 0, FCub->GoodQVStartS() + FChromaShift - 6, h - 1,
                      FBadEndsClr);
    // After the trimmed end, so that a name wider than the margin stays readable.
    DrawSampleNameBeforeChroma(canvas.Image());
  }
  if (FSampleEnd >= samples) {
    // With the view beyond the trace the hatch begins at the left edge, otherwise where the last
    // sample is drawn.
    const int from = FSampleStart < 0 ? 0 : FSampleEnd + FChromaShift;
    Hatch(canvas.Image(), QRect(QPoint(from - 1, -1), QPoint(canvas.Width(), h)), Qt::BDiagPattern);
  }
  // The trimmed right end shows as soon as it comes into view, whether or not the trace end does.
  if (FCub->LastGoodBase() < bases && FSampleEnd >= FCub->GoodQVEndS())
    canvas.FillSpan(FCub->GoodQVEndS() + FChromaShift + 6, 0, FSampleEnd - FSampleStart + 6, h - 1,
                    FBadEndsClr);
}

void TChromaDisplay::Hatch(QImage& aBitmap, const QRect& Area, Qt::BrushStyle Style) {
  // Skips the painter when the area lies wholly beside the image, for instance when the trace ends
  // right at the edge.
  if (Area.right() < 0 || Area.left() >= aBitmap.width()) return;
  QPainter p(&aBitmap);
  p.fillRect(Area, QBrush(QColor::fromRgb(kGrey), Style));
}

void TChromaDisplay::DrawTraces(TChromaCanvas& canvas) {
  struct RTraceStyle {
    const QToolButton* Button;
    QRgb Colour;
    uint16_t sequence::RSample::*Height;
  };
  // A pointer to the member picks the height each pass reads, so one loop serves all four traces.
  // Later entries are drawn over earlier ones.
  const RTraceStyle traces[4] = {{ShowA, FTraceCol32A, &sequence::RSample::HeightA},
                                 {ShowC, FTraceCol32C, &sequence::RSample::HeightC},
                                 {ShowG, FTraceCol32G, &sequence::RSample::HeightG},
                                 {ShowT, FTraceCol32T, &sequence::RSample::HeightT}};
  const bool dots = ShowAsDots();
  for (const RTraceStyle& trace : traces) {
    if (!trace.Button->isChecked()) continue;
    // The first sample in view is drawn at x = FSmplDeviation, so the curve begins with a vertical
    // stroke up from the ground line. The start point is reset for each trace, or the next would
    // be joined to the end of the one before.
    int lastX = FSmplDeviation, lastY = FGnd;
    for (int s = FSampleStart; s <= FSampleEnd; ++s) {
      const int height = FCub->getSample(s).*trace.Height;
      // Heights are measured upwards from the ground line: a height of 500 at scale 0.1 with FGnd
      // 86 gives y = 36.
      const int y = FGnd - static_cast<int>(std::nearbyint(height * FPeakScale));
      const int x = s + FChromaShift;
      if (dots) {
        canvas.SetPixel(x, y, trace.Colour);
      } else {
        canvas.LineAA(lastX, lastY, x, y, trace.Colour);
        lastX = x;
        lastY = y;
      }
    }
  }
}

void TChromaDisplay::DrawCross(TChromaCanvas& canvas) {
  if (FCrossAtSmpl <= 0 || FCrossAtSmpl < FSampleStart || FCrossAtSmpl > FSampleEnd) return;
  const int x = FCrossAtSmpl + FChromaShift;
  // The centre floats 8 pixels above the highest of the traces at that sample and the arms are 6
  // long, so the cross stays clear of the peak.
  const int y =
      FGnd - static_cast<int>(std::nearbyint(FCub->HighestTrace(FCrossAtSmpl) * FPeakScale)) - 8;
  canvas.FillSpan(x - 6, y, x + 6, y, kCrossLine);
  canvas.FillSpan(x, y - 6, x, y + 6, kCrossLine);
  canvas.SetPixel(x, y, kCrossCentre);
}

void TChromaDisplay::DrawLetters(TChromaCanvas& canvas) {
  Assert(FSampleStart >= 1, "Invalid SampleStart: " + std::to_string(FSampleStart));
  Assert(FSampleEnd <= TraceLength(), "Invalid SampleEnd: " + std::to_string(FSampleEnd));
  const RChromaFonts& fonts = Fonts();
  const bool hasQVs = FCub->QVExist();
  const bool useOrig = ShowOrigBases && FCub->HasChroma();
  // Bars need room above the info line, so they appear only while it lies in the upper 40 percent
  // of the trace area: at height 100 FGnd40 is 34, so an info line at 25 percent has bars and one
  // at 50 percent has none.
  const bool bars = FShowQvBars && hasQVs && FQvBmp && !FQvBmp->isNull() && FGnd40 > FInfoLinePix;
  const bool shown[4] = {ShowA->isChecked(), ShowC->isChecked(), ShowG->isChecked(),
                         ShowT->isChecked()};
  // The letters below the ground line keep the size of the info line's letters.
  const QFont& belowFont = FInfoLineType == ltBase ? fonts.Size7 : fonts.Size6;

  for (int s = FSampleStart; s <= FSampleEnd; ++s) {
    // The base whose peak lies here (the view's range is checked above).
    const int b = std::max(FCub->getSample(s).Ptr2Base, 0);
    if (b == 0) continue;
    char16_t L = useOrig ? FCub->Cell(b).BaseOrig() : FCub->getBase(b);
    if (L >= u'a' && L <= u'z') L = static_cast<char16_t>(L - 32);
    const int x = s + FChromaShift - 3;
    const size_t traceIndex = std::u16string_view(u"ACGT").find(L);
    // Hiding a trace hides its own letter too. N, gaps and ambiguity codes belong to no trace and
    // count as shown; testing npos first also keeps it from being used as an index.
    const bool isShown = traceIndex == std::u16string_view::npos || shown[traceIndex];
    const QString letter = QString(QChar(L));

    if (ShowLinks() && isShown) {
      // Ends 2 pixels above the highest trace. A tall peak can rise above the info line, so the
      // two ends are put in order before the span is filled.
      const int top =
          FGnd - static_cast<int>(std::nearbyint(FCub->HighestTrace(s) * FPeakScale)) - 2;
      const int bottom = FInfoLinePix + 12;
      canvas.FillSpan(s + FChromaShift, std::min(top, bottom), s + FChromaShift,
                      std::max(top, bottom), kLinkPen);
    }

    QRgb colour;
    if (FHilightIUPACs && IsTwoBaseCode(L)) {
      colour = 0xFF000000;
      // A pink box with its outline: (x - 2, ground + 1) up to (x + 8, ground + 12).
      const int left = x - 2, top = FGnd + 1, right = x + 8 - 1, bottom = FGnd + 12 - 1;
      canvas.FillSpan(left, top, right, bottom, kIupacBrush);
      canvas.FillSpan(left, top, right, top, kIupacPen);
      canvas.FillSpan(left, bottom, right, bottom, kIupacPen);
      canvas.FillSpan(left, top, left, bottom, kIupacPen);
      canvas.FillSpan(right, top, right, bottom, kIupacPen);
    } else {
      switch (L) {
      case u'A':
        colour = FTraceCol32A;
        break;
      case u'C':
        colour = FTraceCol32C;
        break;
      case u'G':
        colour = FTraceCol32G;
        break;
      case u'T':
        colour = FTraceCol32T;
        break;
      case u'N':
        colour = FTraceCol32N;
        break;
      default:
        // Gaps land here, and so do the ambiguity codes while their highlighting is off: pink
        // letters without a box.
        colour = kIupacBrush;
      }
    }

    if (isShown) {
      switch (FInfoLineType) {
      case ltBase:
        canvas.Text(x, FInfoLinePix, letter, fonts.Size7, colour);
        break;
      case ltQVs:
        // A gap has no quality of its own to show, so its place stays empty.
        if (hasQVs && L != u'-')
          canvas.Text(x, FInfoLinePix, QString::number(FCub->getQV(b)), fonts.Size6, colour);
        break;
      case ltBasePos:
        // Only even positions are numbered, which leaves the number twice the room: 100 and 102
        // are written, 101 is not.
        if (b % 2 == 0) canvas.Text(x, FInfoLinePix, QString::number(b), fonts.Size6, colour);
        break;
      }
    }
    // Unlike the info line, this row ignores the trace switches, so the sequence stays readable
    // with traces hidden.
    if (FBasesTwice) canvas.Text(x, FGnd + 2, letter, belowFont, colour);
    // A bar grows one pixel for three quality points: at quality 30 it runs from 12 to 5 pixels
    // above the info line, 8 rows in all.
    if (bars && L != u'-' && isShown)
      canvas.StretchDraw(QRect(QPoint(x, FInfoLinePix - 2 - FCub->getQV(b) / 3),
                               QPoint(x + 7 - 1, FInfoLinePix - 4 - 1)),
                         *FQvBmp);
  }
}

void TChromaDisplay::DrawSampleNameBeforeChroma(QImage& aBitmap) {
  const QString text = FileLabel(FCub->ShortName());
  const QFont font = ChromaFont(8);
  const int textWidth = QFontMetrics(font).horizontalAdvance(text);
  // A name wider than the margin would be pushed off the left edge: it starts at 0 either way.
  const int x = textWidth + 10 > FSmplDeviation ? std::max(0, FSmplDeviation - textWidth - 10) : 0;
  QPainter p(&aBitmap);
  TextOut(p, font, x, 1, text, kNavy, kNameBackground);
}

bool TChromaDisplay::NameBeforeChroma() const {
  // True while samples before the first good one are in view. A view beyond the trace, -1, is
  // excluded, as it shows no start.
  return FSampleStart >= 0 && FSampleStart < FCub->GoodQVStartS();
}

void TChromaDisplay::DrawSampleNameInChroma() {
  if (!FCub) return;
  const int fullWidth = QFontMetrics(ChromaFont(8)).horizontalAdvance(FileLabel(FCub->ShortName()));
  // The name already drawn before the trace is not written over it a second time.
  if (FSmplDeviation >= fullWidth || NameBeforeChroma()) return;
  WriteOnBitmap("File: " + FCub->ScreenName(), 7, 20, 0, kNameBackground);
}

void TChromaDisplay::WriteOnBitmap(const std::string& Text, int Points, int X, int Y,
                                   QRgb Background) {
  // Paints over the finished drawing and leaves no record of the text, so callers draw first and
  // write afterwards.
  QPainter p(&Display->Bitmap);
  TextOut(p, ChromaFont(Points), X, Y, QString::fromStdString(Text), kNavy, Background);
  p.end();
  Display->update();
}

// ---------------------------------------------------------------- whole-trace images

QImage TChromaDisplay::ChromaAsBitmapAll() {
  Assert(FCub != nullptr, "TChromaDisplay.GetCubeFullName -> Cube=NIL");
  // One column per sample: with the shift of -1 set below, sample 1 falls on x = 0 and the last
  // one on the last column.
  QImage image(TraceLength(), std::max(1, height()), QImage::Format_ARGB32);
  image.fill(FColorBckgrnd);
  // The view is put back exactly as it was: re-centring on the cursor base would lose a grid
  // column lying before or after the read.
  const int deviation = FSmplDeviation, start = FSampleStart, end = FSampleEnd,
            shift = FChromaShift;
  const bool cursorVisible = FCursorVisib;
  FSmplDeviation = 0;
  FSampleStart = 1;
  FSampleEnd = TraceLength();
  FChromaShift = -1;
  // Switched off so that the picture holds no cursor; the highlight, the cross and the button
  // choices still apply.
  FCursorVisib = false;
  DrawChroma(image);
  // Every field changed above has to be restored here, since the next draw of the screen uses them
  // as they are.
  FCursorVisib = cursorVisible;
  FSmplDeviation = deviation;
  FSampleStart = start;
  FSampleEnd = end;
  FChromaShift = shift;
  return image;
}

bool TChromaDisplay::ChromaAsBitmapVis(const QString& FullFileName) const {
  // Saves what is on the screen now, including text from WriteOnBitmap. Qt takes the format from
  // the file's suffix and returns false when it cannot write.
  return Display->Bitmap.save(FullFileName);
}

void TChromaDisplay::ChromaAsBitmapVisClpbrd() const {
  QApplication::clipboard()->setImage(Display->Bitmap);
}

// ---------------------------------------------------------------- property setters

bool TChromaDisplay::ShowTraceA() const { return ShowA->isChecked(); }
bool TChromaDisplay::ShowTraceC() const { return ShowC->isChecked(); }
bool TChromaDisplay::ShowTraceG() const { return ShowG->isChecked(); }
bool TChromaDisplay::ShowTraceT() const { return ShowT->isChecked(); }
bool TChromaDisplay::ShowAsDots() const { return btnShowSamples->isChecked(); }
bool TChromaDisplay::ShowLinks() const { return btnShowLinks->isChecked(); }

void TChromaDisplay::SetShowTraceA(bool Value) {
  ShowA->setChecked(Value);
  DrawChroma();
}
void TChromaDisplay::SetShowTraceC(bool Value) {
  ShowC->setChecked(Value);
  DrawChroma();
}
void TChromaDisplay::SetShowTraceG(bool Value) {
  ShowG->setChecked(Value);
  DrawChroma();
}
void TChromaDisplay::SetShowTraceT(bool Value) {
  ShowT->setChecked(Value);
  DrawChroma();
}
void TChromaDisplay::SetShowAsDots(bool Value) {
  btnShowSamples->setChecked(Value);
  DrawChroma();
}
void TChromaDisplay::SetShowLinks(bool Value) {
  btnShowLinks->setChecked(Value);
  DrawChroma();
}

void TChromaDisplay::SetShowQvBars(bool Value) {
  FShowQvBars = Value;
  DrawChroma();
}

void TChromaDisplay::SetShowBasesBelow(bool Value) {
  FBasesTwice = Value;
  DrawChroma();
}

void TChromaDisplay::SetHilightIUPACs(bool Value) {
  // Changes the state without drawing; the new look appears at the next DrawChroma.
  FHilightIUPACs = Value;
  btnHighlightSNP->setChecked(Value);
}

// isHidden reflects the button's own setting, whereas isVisible would also be false while the
// display itself is not on screen.
bool TChromaDisplay::ShowSnpBtn() const { return !btnHighlightSNP->isHidden(); }
void TChromaDisplay::SetShowSnpBtn(bool Value) { btnHighlightSNP->setVisible(Value); }

void TChromaDisplay::SetShowCursor(bool Value) {
  // The cursor can be switched on only while the shared bitmap exists; otherwise it stays off
  // until this is called again. Does not draw.
  FCursorVisib = Value && FCursorBmp && !FCursorBmp->isNull();
}

void TChromaDisplay::SetIsActive(bool Value) {
  // Stops a repeated activation from redrawing and from calling OnActivate again, so a handler
  // that sets the same display active does not loop.
  if (Value == FActive) return;
  ShowActiveState(Value);
  DrawChroma();
  if (Value && OnActivate) OnActivate(this);
}

void TChromaDisplay::ShowActiveState(bool Value) {
  // Changes only the flag and the colours, without drawing or calling OnActivate, which is why
  // Clear can use it while the display is being emptied.
  FActive = Value;
  QPalette palette = RightPnl->palette();
  palette.setColor(QPalette::Window,
                   foundation::ToQColor(Value ? foundation::DarkenColor(kActiveBackground, 80)
                                              : kInactiveBackground));
  RightPnl->setPalette(palette);
  FColorBckgrnd = Value ? FColorActiveBkg : FColorPasiveBkg;
}

void TChromaDisplay::SetScrnVisible(bool Value) {
  FVisible = Value;
  // Going out of sight keeps the last picture; coming back draws with whatever was set in between.
  if (Value) DrawChroma();
}

void TChromaDisplay::SetInfoLinePos(int Value) {
  // The percentage is kept beside the pixel value, so that resizeEvent can work the line out again
  // for a new height. 25 percent of 86 rows is 21.5, rounded to 22.
  FInfoLineProc = Value;
  FInfoLinePix = static_cast<int>(std::nearbyint(Display->height() * Value / 100.0));
  DrawChroma();
}

void TChromaDisplay::SetInfoLineType(TInfoLnType Value) {
  FInfoLineType = Value;
  DrawChroma();
}

void TChromaDisplay::SetShowToolBox(bool Value) {
  FShowToolBox = Value;
  RightPnl->setVisible(Value);
  // The order matters: LayOut changes the width of Display, ResetBitmap matches the bitmap to it,
  // and only then is there a surface to draw on.
  LayOut();
  ResetBitmap();
  ComputeScale();
  DrawChroma();
}

void TChromaDisplay::SetScrollBar(QScrollBar* Value) {
  // Cuts every connection from the old bar to this display, so that two bars cannot both move the
  // view. The bar is not owned.
  if (FScrollBar) disconnect(FScrollBar, nullptr, this, nullptr);
  // Range and steps are set in AssignCube, so a bar given after the sample gets them only with the
  // next assignment.
  FScrollBar = Value;
  if (FScrollBar)
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int v) { SetSampleStart(v); });
}

// The top edge stays where it is: with y at 200, a bottom of 300 gives a height of 100.
void TChromaDisplay::SetBottom(int Value) { resize(width(), Value - y()); }

void TChromaDisplay::SetColor(QRgb& Field, TColor Value) {
  Field = ToRgb(Value);
  DrawChroma();
}

TColor TChromaDisplay::TraceColorA() const { return FromRgb(FTraceCol32A); }
void TChromaDisplay::SetTraceColorA(TColor Value) { SetColor(FTraceCol32A, Value); }
TColor TChromaDisplay::TraceColorC() const { return FromRgb(FTraceCol32C); }
void TChromaDisplay::SetTraceColorC(TColor Value) { SetColor(FTraceCol32C, Value); }
TColor TChromaDisplay::TraceColorG() const { return FromRgb(FTraceCol32G); }
void TChromaDisplay::SetTraceColorG(TColor Value) { SetColor(FTraceCol32G, Value); }
TColor TChromaDisplay::TraceColorT() const { return FromRgb(FTraceCol32T); }
void TChromaDisplay::SetTraceColorT(TColor Value) { SetColor(FTraceCol32T, Value); }
TColor TChromaDisplay::TraceColorN() const { return FromRgb(FTraceCol32N); }
void TChromaDisplay::SetTraceColorN(TColor Value) { SetColor(FTraceCol32N, Value); }
TColor TChromaDisplay::SelectionColor() const { return FromRgb(FSelColor); }
void TChromaDisplay::SetSelectionColor(TColor Value) { SetColor(FSelColor, Value); }
TColor TChromaDisplay::ColorBadEnds() const { return FromRgb(FBadEndsClr); }
void TChromaDisplay::SetColorBadEnds(TColor Value) { SetColor(FBadEndsClr, Value); }
TColor TChromaDisplay::ColorPasiveBkg() const { return FromRgb(FColorPasiveBkg); }
TColor TChromaDisplay::ColorActiveBkg() const { return FromRgb(FColorActiveBkg); }

void TChromaDisplay::SetColorPasiveBkg(TColor Value) {
  // Compared before the field is overwritten, since afterwards there would be no telling whether
  // the old colour was the one on show.
  const bool inUse = FColorBckgrnd == FColorPasiveBkg;
  FColorPasiveBkg = ToRgb(Value);
  if (inUse) FColorBckgrnd = FColorPasiveBkg;
  DrawChroma();
}

void TChromaDisplay::SetColorActiveBkg(TColor Value) {
  const bool inUse = FColorBckgrnd == FColorActiveBkg;
  FColorActiveBkg = ToRgb(Value);
  if (inUse) FColorBckgrnd = FColorActiveBkg;
  DrawChroma();
}

// ---------------------------------------------------------------- layout and events

void TChromaDisplay::LayOut() {
  const int toolWidth = FShowToolBox ? kToolPanelWidth : 0;
  RightPnl->setGeometry(width() - kToolPanelWidth, 0, kToolPanelWidth, height());
  // With the toolbox hidden the trace takes the panel's 33 pixels too. The width never drops below
  // 1, however narrow the display gets.
  Display->setGeometry(0, 0, std::max(1, width() - toolWidth), height());
}

void TChromaDisplay::UpdateScrollBarVisibility() {
  if (FScrollBar && FCub) FScrollBar->setVisible(TraceLength() > width());
}

void TChromaDisplay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Everything after this depends on the new size of Display. FSampleStart and the margin are
  // kept, so the left edge of the view stays put and the cursor is not centred again.
  LayOut();
  // The info line keeps its place in percent of the height.
  FInfoLinePix = static_cast<int>(std::nearbyint(Display->height() * FInfoLineProc / 100.0));
  UpdateScrollBarVisibility();
  ResetBitmap();
  ComputeScale();
  DrawChroma();
}

bool TChromaDisplay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RightPnl && event->type() == QEvent::MouseButtonDblClick) {
    // Hides the panel this event came from, so it cannot be brought back the same way; that takes
    // SetShowToolBox(true).
    SetShowToolBox(false);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TChromaDisplay::DisplayMouseDown(QMouseEvent* event) {
  setToolTip(QString());
  Display->setToolTip(QString());
  if (!FCub) return;
  const int x = static_cast<int>(event->position().x());
  const int y = static_cast<int>(event->position().y());
  // Reports a click on the trace itself, at whatever height; clicks in the margin or past the last
  // sample are not passed on.
  if (OnChromaMseDwn && FSampleStart >= 0 && !(FChromaShift > 0 && x < FChromaShift)) {
    const int sample = FChromaShift > 0 ? x + FSampleStart - FChromaShift : x + FSampleStart;
    if (sample >= 1 && sample <= TraceLength()) OnChromaMseDwn(this);
  }
  // Only a click below the ground line, on the row of letters, selects a base.
  if (FAllowClick && y > FGnd) {
    int base = getBaseAtMousePos(x);
    if (base > 0) {
      // The cursor is set directly and not through SetCursPos, so the view does not jump under the
      // mouse.
      FCursPos = base;
      FCursAtSmpl = FCub->getPtr2Smpl(base);
      DrawChroma();
      // Written after the redraw, which would erase it, and before OnSelectBase, so a handler that
      // redraws this display also removes the text.
      WriteOnBitmap(FCub->CellProperties(base), 9, 20, 1);
      if (OnSelectBase) OnSelectBase(this, base);
    }
  }
}

void TChromaDisplay::DisplayDblClick() {
  if (FCub) foundation::ShowInfo(FCub->PropertiesWithName());
}

} // namespace dnawelto
