/*
 * Draws the table of nucleotide ambiguity codes into an image and shows it in a small window of
 * fixed size. IupacRows holds the content, DrawIupacTable paints it once per window, and the form
 * displays the result in a label. ShowIupacTable is the way in: g_instance lets it bring an open
 * window to the front instead of making a second one.
 */
#include "apps/dnawelto/ui/FormToolIupac.h"

#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ui/ccCoreUi.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace dnawelto {

namespace {

// Does not own the window, which deletes itself on close. The constructor sets the pointer and the
// destructor clears it, so it is null while no table is open.
TFrmIUPAC* g_instance = nullptr;

QColor GroupColor(TIupacGroup group) {
  switch (group) {
  case TIupacGroup::Base:
    return QColor(0x9C, 0xE0, 0x8C); // green
  case TIupacGroup::TwoBases:
    return QColor(0xFF, 0xF0, 0x80); // yellow
  case TIupacGroup::ThreeBases:
    // Leaves the switch for the orange below, which also serves as the result for a value outside
    // the enum. The rows "X/N" and "-" are in this group too.
    break;
  }
  return QColor(0xFF, 0xC0, 0x70); // orange
}

} // namespace

// Built on the first call and shared afterwards. The complement comes from swapping A with T and C
// with G in the set: D is A, G, T, which gives T, C, A, and that is H. The pairs must stay mutual,
// so H names D in turn.
const std::vector<TIupacRow>& IupacRows() {
  static const std::vector<TIupacRow> rows = {
      {"A", "Adenine", "T", TIupacGroup::Base},
      {"G", "Guanine", "C", TIupacGroup::Base},
      {"C", "Cytosine", "G", TIupacGroup::Base},
      {"T", "Thymine", "A", TIupacGroup::Base},
      {"Y", "Pyrimidine (C or T)", "R", TIupacGroup::TwoBases},
      {"R", "Purine (A or G)", "Y", TIupacGroup::TwoBases},
      {"W", "weak (A or T)", "W", TIupacGroup::TwoBases},
      {"S", "strong (G or C)", "S", TIupacGroup::TwoBases},
      {"K", "keto (T or G)", "M", TIupacGroup::TwoBases},
      {"M", "amino (C or A)", "K", TIupacGroup::TwoBases},
      {"D", "A, G, T (not C)", "H", TIupacGroup::ThreeBases},
      {"V", "A, C, G (not T)", "B", TIupacGroup::ThreeBases},
      {"H", "A, C, T (not G)", "D", TIupacGroup::ThreeBases},
      {"B", "C, G, T (not A)", "V", TIupacGroup::ThreeBases},
      {"X/N", "any base", "X/N", TIupacGroup::ThreeBases},
      {"-", "Gap", "-", TIupacGroup::ThreeBases},
  };
  return rows;
}

QImage DrawIupacTable() {
  QImage image(kIupacImageWidth, kIupacImageHeight, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const int left = 8, right = kIupacImageWidth - 8, titleHeight = 34;
  // Left edges of the three columns plus the right border: 8, 56 and 192, so the first two are 48
  // and 136 pixels wide and the last takes the rest.
  const int columns[] = {left, left + 48, left + 184, right};
  // One extra row for the header, so 16 codes give 17 rows. The division rounds down, and leftover
  // pixels stay white at the bottom. A new entry in IupacRows makes the rows lower, not the image
  // taller.
  const int rowHeight = (kIupacImageHeight - titleHeight - 8) / int(IupacRows().size() + 1);

  QFont font("Arial");
  font.setPixelSize(15);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 4, kIupacImageWidth, titleHeight - 4), Qt::AlignCenter,
                   "Nucleotide ambiguity code");

  // The order matters: the fill would cover text and frame if it came later. The bottom edge of a
  // frame falls on the first pixel line of the next row, which paints over it with its own top
  // edge.
  auto drawRow = [&](int y, const QColor& fill, const QString(&cells)[3], const QColor(&ink)[3]) {
    painter.fillRect(QRect(left, y, right - left, rowHeight), fill);
    for (int c = 0; c < 3; ++c) {
      painter.setPen(ink[c]);
      painter.drawText(QRect(columns[c] + 4, y, columns[c + 1] - columns[c] - 8, rowHeight),
                       c == 1 ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignCenter, cells[c]);
    }
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(QRect(left, y, right - left - 1, rowHeight));
  };

  int y = titleHeight;
  font.setPixelSize(12);
  // The painter keeps its own copy of the font, so each change to font has to be set again.
  painter.setFont(font);
  drawRow(y, Qt::black, {"Code", "Represents", "Complement"}, {Qt::white, Qt::red, Qt::white});
  font.setBold(false);
  painter.setFont(font);
  for (const TIupacRow& row : IupacRows()) {
    // Advanced before drawing, which skips the header row and leaves y at the top of the last row
    // when the loop ends.
    y += rowHeight;
    drawRow(y, GroupColor(row.Group), {row.Code, row.Represents, row.Complement},
            {Qt::black, Qt::black, Qt::black});
  }
  // The column lines come last, since the row fills would hide them. Only the two inner borders
  // are needed; the row frames supply the outer ones.
  painter.setPen(QColor(0x60, 0x60, 0x60));
  for (int c = 1; c < 3; ++c)
    painter.drawLine(columns[c], titleHeight, columns[c], y + rowHeight);
  return image;
}

TFrmIUPAC::TFrmIUPAC(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmIUPAC");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("IUPAC code");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  img = Named(new QLabel(this), "img");
  img->setPixmap(QPixmap::fromImage(DrawIupacTable()));
  img->setFixedSize(kIupacImageWidth, kIupacImageHeight);
  layout->addWidget(img, 0, Qt::AlignTop);
  btnClose = Named(new QPushButton("Close", this), "btnClose");
  btnClose->setToolTip("Shortcut: Escape");
  layout->addWidget(btnClose, 0, Qt::AlignHCenter);
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, btnClose, &QPushButton::click);
  // The size hint comes from the layout, so it is taken after the image and the button have been
  // added.
  setFixedSize(sizeHint());
  g_instance = this;
}

TFrmIUPAC::~TFrmIUPAC() {
  // Leaves the pointer alone if another instance has registered itself since.
  if (g_instance == this) g_instance = nullptr;
}

TFrmIUPAC* TFrmIUPAC::Instance() { return g_instance; }

TFrmIUPAC* TFrmIUPAC::ShowIupacTable() {
  if (TFrmIUPAC* existing = Instance()) {
    existing->setWindowState(existing->windowState() & ~Qt::WindowMinimized);
    // Inside the main window the form sits in a frame, and it is the frame that has to be restored
    // and raised; a free-standing form is its own frame.
    QWidget* frame = existing->parentWidget() ? existing->parentWidget() : existing;
    frame->showNormal();
    frame->raise();
    return existing;
  }
  auto* form = new TFrmIUPAC;
  foundation::CenterFormOnScreen(form);
  ShowAsMdiChild(form);
  // Inside the main window the frame is the window: a fixed table with no maximise button, in
  // the middle of the main window's area.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
    // Qt hides a widget when its window flags change, hence the show() at the end of this block.
    // The size is fixed after the flags, because they affect the frame's size hint.
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    frame->setFixedSize(frame->sizeHint());
    if (frame->parentWidget()) foundation::CenterFormInParent(frame, frame->parentWidget());
    frame->show();
  }
  form->raise();
  return form;
}

void TFrmIUPAC::btnCloseClick() { close(); }

} // namespace dnawelto
