/*
 * Keeps one page of reads in a grid by moving a shared, forward-only reader and copying what it
 * returns. Paging, scrolling and resizing all come down to SeekTo, which places the reader,
 * followed by LoadRows, which fills FRows; drawing, hints and the text getters then work from
 * those copies and leave the reader alone. FTopItem, the number of reads before row 1, ties the
 * page, the reader position and the external scroll bar together. Changes the list makes to the
 * bar itself are marked with FSyncing, so that they do not load a page again.
 */
#include "apps/quillon/widgets/BigLister.h"

#include "foundation-legacy/NgCube.h"
#include "foundation-legacy/NgsParser.h"
#include "foundation-legacy/Round51.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "foundation/ccIO.h"
#include "platform/AtomicFile.h"
#include "platform/TextLines.h"
#include "platform/UserInteraction.h"
#include "platform/qt/Contrast.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace quillon {
namespace {

using legacy::TSample;

// Names and widths are indexed by TColumn, so both arrays must keep its order and have one entry
// for each of the seven columns.
const char* const kHeaders[] = {
    "Name", "Length", "Av. quality", "Quality graph", "Length after trim", "Av. quality after trim",
    "Bases"};
const int kWidths[] = {260, 30, 20, 80, 30, 20, 1900};

const QColor kSilver(192, 192, 192);
const QColor kTrimmedLengthBack(224, 224, 224);
const QColor kGraphBack(244, 255, 240);
const QColor kNavy(0, 0, 128);

int R51(double x) { return static_cast<int>(legacy::round51(x)); }

// A copy of the reader's record that keeps its kind (FASTA reads have no qualities). It refers
// to the reader as the record does, so the engine must outlive the list's page.
std::unique_ptr<TSample> CopyOf(const TSample& Read) {
  // The kind must survive the copy because LoadRows tests the copy's type to decide whether to
  // trim it.
  std::unique_ptr<TSample> copy;
  if (const auto* sff = dynamic_cast<const legacy::TSFFRead*>(&Read)) {
    auto s = std::make_unique<legacy::TSFFRead>(Read.ParentParser);
    s->Assign(*sff);
    copy = std::move(s);
  } else if (dynamic_cast<const legacy::TFastqRead*>(&Read)) {
    copy = std::make_unique<legacy::TFastqRead>(Read.ParentParser);
    copy->Assign(Read);
  } else if (dynamic_cast<const legacy::TFastaRead*>(&Read)) {
    copy = std::make_unique<legacy::TFastaRead>();
    copy->Assign(Read);
  } else {
    copy = std::make_unique<TSample>();
    copy->Assign(Read);
  }
  return copy;
}

// Background of an average quality q: low qualities reddish, high ones greenish.
QColor QualityBack(int q) {
  // A quality of 20 gives (181, 95, 20) and one of 40 gives (121, 135, 40), so red falls as green
  // rises. The masks keep the channels within the 0 to 255 that QColor accepts.
  return QColor((3 * (62 - q) + 55) & 0xFF, (2 * q + 55) & 0xFF, q & 0xFF);
}

// The read's good range as [first, end) of 0-based indexes, inside the bases.
void GoodRange(const TSample& Read, int& First, int& End) {
  const int n = static_cast<int>(Read.Bases.size());
  // The clips are 1-based and inclusive, so the left one loses 1 while the right one already is
  // the exclusive end: clips 5 and 20 in 30 bases give [4, 20), which is 16 bases. Using First as
  // the lower bound of End turns a right clip before the left one into an empty range.
  First = std::clamp(Read.ClipLeft() - 1, 0, n);
  End = std::clamp(Read.ClipRight(), First, n);
}

// The whole text must be a number that fits an int: "80" gives 80, while "", "80x" and an
// overflowing value give the fallback.
int IntOr(std::string_view text, int fallback) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

} // namespace

TNGLister::TNGLister(QWidget* parent) : TBaseStrGrid(parent) {
  setObjectName("Lister");
  SetAutoRowHeight(false);
  SetDefaultRowHeight(15);
  SetOptions(foundation::goFixedVertLine | foundation::goFixedHorzLine | foundation::goVertLine |
             foundation::goHorzLine | foundation::goRangeSelect | foundation::goRowSelect |
             foundation::goColSizing | foundation::goThumbTracking);
  // The grid holds just one page of rows, so its own bar could not stand for the whole file; the
  // external scroll bar does that.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetFixedCols(0);
  SetColCount(7);
  SetRowCount(1);
  SetFixedRows(0);
  for (int c = 0; c < 7; ++c) {
    SetCells(c, 0, kHeaders[c]);
    // The narrow columns are widened to their header, which would be cut otherwise.
    SetColWidths(c, std::max(kWidths[c], fontMetrics().horizontalAdvance(kHeaders[c]) + 10));
  }
  SetShowHint(true);
  SetColorCursor(palette().color(QPalette::Highlight));
  SetCursorTextColor(palette().color(QPalette::HighlightedText));
  // One slot for the header row, so that FRows matches the row count from the start.
  FRows.resize(1);
}

TNGLister::~TNGLister() = default;

void TNGLister::SetShowNumbers(bool Value) {
  if (Value == FShowNumbers) return;
  FShowNumbers = Value;
  InvalidateGrid();
}

// Also frees the page's copies, which refer to the reader. Call it before the engine goes away.
// The external scroll bar is left as it is.
void TNGLister::Clear() {
  FContainer = nullptr;
  FTopItem = 0;
  SetRows(1);
  InvalidateGrid();
}

int TNGLister::ReadCount() const {
  return FContainer && FContainer->ParserR ? static_cast<int>(FContainer->ParserR->Count) : 0;
}

int TNGLister::RowsThatFit() const {
  // With a height of 400, rows of 15 and a grid line of 1, the quotient is 25. Ten reads then need
  // 11 rows with the header, while 25 reads or more get 25 rows, 24 of them for reads. The lower
  // bound of 1 keeps the header row in a list with no height.
  const int fit = R51(double(viewport()->height()) / (DefaultRowHeight() + GridLineWidth()));
  return ReadCount() < fit ? ReadCount() + 1 : std::max(fit, 1);
}

// Changes FRows and the grid's row count together, since LoadRows indexes FRows with any row below
// RowCount(). Rows that remain keep their copies, added ones start out null and dropped ones are
// freed.
void TNGLister::SetRows(int Count) {
  Count = std::max(Count, 1);
  FRows.resize(size_t(Count));
  SetRowCount(Count);
  FixFixedRow();
}

void TNGLister::AssignContainer(legacy::TNgCube* aContainer) {
  Clear();
  FContainer = aContainer;
  if (!FContainer || !FContainer->ParserR) return;
  // The reader may stand anywhere, for example at the end after the counting pass, and LoadRows
  // takes whatever comes next.
  FContainer->ParserR->GoToFirstSample();
  SetRows(RowsThatFit());
  LoadRows(1);
  if (FScrollBar) UpdateScrollBar();
}

// Needs a container with a reader; the callers check that. The cost grows with the distance: from
// read 50, going to 74 reads 24 records, while going to 49 rewinds and reads 49.
void TNGLister::SeekTo(int Item) {
  legacy::TParserR& reader = *FContainer->ParserR;
  // The reader only moves forward: going back starts again at the file's first read.
  if (static_cast<int64_t>(reader.CountTemp) > Item) reader.GoToFirstSample();
  while (static_cast<int64_t>(reader.CountTemp) < Item && !reader.ReadCompleted) {
    try {
      reader.ReadNextSample();
    } catch (const legacy::ENgsBadRead&) {
      // A refused read still takes its place in the count; the page shows the next one.
    }
  }
}

// The reader must already stand before the read that belongs in row From, which is read FTopItem +
// From - 1.
void TNGLister::LoadRows(int From) {
  legacy::TParserR& reader = *FContainer->ParserR;
  uint64_t refused = 0;
  for (int row = From; row < RowCount(); ++row) {
    const TSample* read = nullptr;
    // A null result before the end of the file means a refused read, so the loop tries the next
    // one and the row is not left empty.
    while (!read && !reader.ReadCompleted)
      read = legacy::NextReadOrSkip(reader, FContainer->Log, refused);
    if (!read) {
      // The file ended within the page. The remaining rows are emptied, or they would go on
      // showing reads of the page before.
      for (int r = row; r < RowCount(); ++r)
        FRows[size_t(r)].reset();
      break;
    }
    std::unique_ptr<TSample> copy = CopyOf(*read);
    // The list trims FASTQ reads itself; SFF reads keep the clips stored in the file.
    if (dynamic_cast<legacy::TFastqRead*>(copy.get())) copy->ApplyTrimEngine();
    FRows[size_t(row)] = std::move(copy);
  }
  // The refused reads are counted over the whole loop and handed to the log once for the page.
  legacy::LogRefusedReads(FContainer->Log, refused);
  InvalidateGrid();
}

// FTopItem is set first because the scroll bar is later moved to it. There is no upper limit here:
// NextPage, ScrollTo and the bar's range supply it. OnScroll comes last, so its handler sees the
// new page in place.
void TNGLister::LoadPageAt(int Item) {
  FTopItem = std::max(Item, 0);
  SeekTo(FTopItem);
  LoadRows(1);
  SyncScrollBarPosition();
  if (OnScroll) OnScroll(*this);
}

void TNGLister::NextPage() {
  if (!FContainer || !FContainer->ParserR) return;
  // Row 0 is the header, so a page has one read fewer than the grid has rows.
  const int pageSize = RowCount() - 1;
  // With 24 reads to a page and 100 in the file, the page at 72 moves on to 96 and shows the last
  // 4 reads; from 96 the next start would be 120, so nothing happens.
  if (pageSize <= 0 || FTopItem + pageSize >= ReadCount()) return;
  platform::UI().SetBusyCursor(true);
  try {
    LoadPageAt(FTopItem + pageSize);
  } catch (...) {
    // The busy cursor is taken back on the error path too, before the exception goes on to the
    // caller.
    platform::UI().SetBusyCursor(false);
    throw;
  }
  platform::UI().SetBusyCursor(false);
}

void TNGLister::GoToFirstPage() {
  if (!FContainer || !FContainer->ParserR) return;
  FContainer->ParserR->GoToFirstSample();
  LoadPageAt(0);
}

void TNGLister::ScrollTo(int Item) {
  if (!FContainer || !FContainer->ParserR || ReadCount() == 0) return;
  // Unlike NextPage, this stops at a full last page: with 100 reads and 24 to a page, item 90
  // becomes 76. The inner max keeps the upper bound at 0 or more when the reads do not fill the
  // page.
  LoadPageAt(std::clamp(Item, 0, std::max(ReadCount() - (RowCount() - 1), 0)));
}

std::string TNGLister::GetCurPage() const {
  const int pageSize = RowCount() - 1;
  if (pageSize <= 0) return "Page 0 of 0";
  // The page number comes from whole division, so with 24 reads to a page a top item of 47 is
  // still on page 2 and 48 begins page 3.
  return "Page " + std::to_string(FTopItem / pageSize + 1) + " of " +
         std::to_string(legacy::RoundUpFraction(double(ReadCount()) / pageSize));
}

// Gives null for the header, for a row out of range and for a row emptied past the file's end, so
// callers test just the pointer. The copy belongs to FRows and is gone once its row is loaded
// again.
const legacy::TSample* TNGLister::ReadOfRow(int aRow) const {
  return aRow > 0 && aRow < static_cast<int>(FRows.size()) ? FRows[size_t(aRow)].get() : nullptr;
}

const legacy::TSample* TNGLister::GetCurrentRow() const { return ReadOfRow(Row()); }

std::string TNGLister::GetNameCurItem() const {
  const TSample* read = GetCurrentRow();
  return read ? read->Name : std::string();
}

std::string TNGLister::GetBasesCurItem() const {
  const TSample* read = GetCurrentRow();
  return read ? read->Bases : std::string();
}

std::string TNGLister::GetAsFasta() const {
  const TSample* read = GetCurrentRow();
  return read ? "> " + read->Name + "\n" + read->Bases : std::string();
}

// Both the drawing and the clipboard take their text from here, so a change to the format shows in
// both.
std::string TNGLister::CellText(int aCol, int aRow) const {
  if (aRow == 0) return Cells(aCol, 0);
  const TSample* read = ReadOfRow(aRow);
  if (!read) return {};
  const bool qualities = read->HasQualities();
  switch (aCol) {
  case colName: {
    if (!FShowNumbers) return read->Name;
    // Numbers count from the start of the file, not of the page: row 1 shows "01. " when FTopItem
    // is 0 and "25. " when it is 24.
    const int number = FTopItem + aRow;
    return (number < 10 ? "0" : "") + std::to_string(number) + ". " + read->Name;
  }
  case colLength:
    return std::to_string(read->NoOfBases);
  case colAvQuality:
    return qualities ? std::to_string(read->AvQualEntire()) : std::string();
  case colTrimLength:
    return std::to_string(read->NoOfGoodBases());
  case colTrimAvQuality:
    return qualities ? std::to_string(read->AvQualGoodBases()) : std::string();
  case colBases:
    return read->Bases;
  default:
    return {};
  }
}

// ---- Scroll bar ----

void TNGLister::SetScrollBar(QScrollBar* Value) {
  // The old bar is cut off first, or it would go on paging this list. Null detaches the list from
  // its bar; the range of a new one is set by UpdateScrollBar, not here.
  if (FScrollBar) disconnect(FScrollBar, nullptr, this, nullptr);
  FScrollBar = Value;
  if (FScrollBar)
    connect(FScrollBar, &QScrollBar::valueChanged, this, &TNGLister::ScrollBarChanged);
}

void TNGLister::UpdateScrollBar() {
  if (!FScrollBar) throw std::logic_error("Scrollbar not assigned");
  // Changing the range or value can emit valueChanged at once, and ScrollBarChanged would then
  // load a page in the middle of the update.
  FSyncing = true;
  const int count = ReadCount();
  if (count > 0) {
    if (count < RowCount()) {
      // Every read shows: any other position would only empty rows.
      FScrollBar->setMaximum(0);
      FScrollBar->setValue(0);
      FTopItem = 0;
      FScrollBar->setEnabled(true);
    } else {
      // The last position shows the file's last read at the bottom of the page.
      const int v = count - (RowCount() - 1);
      // With 100 reads and 25 rows, v is 76. This branch has at least as many reads as rows, so v
      // is at least 1.
      FScrollBar->setEnabled(v > 0);
      FScrollBar->setMaximum(v);
      // A page step is about a hundredth of the range: 20 for a v of 2000, and 1 for anything
      // below 200.
      FScrollBar->setPageStep(std::clamp(v / 100, 1, 32767));
      // Pulls the page back when it starts beyond the last position. The rows are not loaded here;
      // FitRows notices the changed FTopItem and does that.
      if (FTopItem > v) {
        FScrollBar->setValue(v);
        FTopItem = v;
      }
    }
  } else {
    FScrollBar->setMaximum(0);
    FTopItem = 0;
  }
  FSyncing = false;
}

void TNGLister::SyncScrollBarPosition() {
  if (!FScrollBar) return;
  // The page at FTopItem is already loaded. Without the flag, moving the bar would load it a
  // second time.
  FSyncing = true;
  FScrollBar->setValue(FTopItem);
  FSyncing = false;
}

void TNGLister::ScrollBarChanged(int Value) {
  // What gets past FSyncing is a move by the user or by wheelEvent.
  if (FSyncing || !FContainer || !FContainer->ParserR) return;
  try {
    LoadPageAt(Value);
  } catch (const std::exception& e) {
    // A slot has no caller to hand the reader's error to.
    platform::UI().MessageBox(e.what(), platform::ApplicationTitle() + " - Error",
                              platform::MB_OK | platform::MB_ICONERROR);
  }
}

void TNGLister::FitRows() {
  if (!FContainer || !FContainer->ParserR || ReadCount() == 0) return;
  const int wanted = RowsThatFit();
  // Comes before the scroll bar check, so a list without a bar raises the error only when its row
  // count has to change.
  if (wanted == RowCount()) return;
  if (!FScrollBar) throw std::logic_error("Scrollbar not assigned. Please use SetScrollBar");
  const int old = RowCount();
  // UpdateScrollBar may lower FTopItem. With 100 reads, going from 25 to 30 rows at top item 76
  // moves it to 71, and then every row shows another read. When rows are only taken away and the
  // top stays, the remaining copies are still right and nothing is read.
  const int oldTop = FTopItem;
  SetRows(wanted);
  UpdateScrollBar();
  if (FTopItem != oldTop) {
    // The page moved up to keep the file's end at the bottom.
    SeekTo(FTopItem);
    LoadRows(1);
  } else if (wanted > old) {
    // The new rows take the reads that follow the page.
    SeekTo(FTopItem + old - 1);
    // With top item 40 and 25 old rows, 24 reads are already shown, so the reader goes to 64 and
    // rows 25 onwards are filled.
    LoadRows(old);
  }
  InvalidateGrid();
}

// ---- Column widths file ----

bool TNGLister::SaveHeadersToFile(const std::filesystem::path& FileName) const {
  // LoadHeadersFromFile finds the values by line position, so the order must stay: comment, row
  // count, column count, then one width per line.
  std::string text = "//Format: This comment, RowCount ColCount, Column widths\r\n" +
                     std::to_string(RowCount()) + "\r\n" + std::to_string(ColCount()) + "\r\n";
  for (int c = 0; c < ColCount(); ++c)
    text += std::to_string(ColWidths(c)) + "\r\n";
  return platform::WriteFileAtomic(FileName, text);
}

bool TNGLister::LoadHeadersFromFile(const std::filesystem::path& FileName) {
  std::string bytes;
  if (!foundation::ReadWholeFile(FileName, bytes)) return false;
  // The views point into bytes, which must stay unchanged while they are in use.
  const std::vector<std::string_view> lines = platform::SplitLineViews(bytes);
  if (lines.size() < 3) return false;
  // The row count on the line before is ignored, as the rows follow the list's height. An
  // unreadable column count becomes 1.
  SetColCount(std::max(IntOr(lines[2], 1), 1));
  // A short file leaves the later columns at their present widths; an unreadable width becomes 40.
  for (int c = 0; c < ColCount() && size_t(3 + c) < lines.size(); ++c)
    SetColWidths(c, IntOr(lines[size_t(3 + c)], 40));
  return true;
}

void TNGLister::CopySel2Clipboard() const {
  const foundation::TGridRect sel = Selection();
  std::string text;
  for (int r = sel.Top; r <= sel.Bottom; ++r) {
    for (int c = sel.Left; c <= sel.Right; ++c) {
      // A selection that takes in row 0 copies the header names, and a row without a read adds
      // just its tabs.
      text += CellText(c, r);
      if (c < sel.Right) text += '\t';
    }
    text += '\n';
  }
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TNGLister::UpdateRowHeight() {
  viewport()->repaint();
  SetDefaultRowHeight(fontMetrics().boundingRect("X").height() + 3);
}

// ---- Drawing ----

void TNGLister::DrawCell(int aCol, int aRow, const QRect& rect, foundation::TGridDrawState state) {
  const TSample* read = ReadOfRow(aRow);
  QPainter* p = Canvas();
  // The header and rows without a read are left to the base grid, so the code below can rely on a
  // read and a painter.
  if (aRow == 0 || !FContainer || !read || !p) {
    TBaseStrGrid::DrawCell(aCol, aRow, rect, state);
    return;
  }
  const bool selected = (state & foundation::gdSelected) != 0;
  const QColor back = selected ? CursorColor() : Color();
  const QColor text = selected ? CursorTextColor() : palette().color(QPalette::Text);
  // The clip, font and pen set below belong to this cell alone; restore() gives the shared painter
  // back unchanged.
  p->save();
  p->setClipRect(rect);
  p->setFont(font());
  auto centred = [&](const std::string& s, const QColor& bg) {
    p->fillRect(rect, bg);
    if (s.empty()) return;
    const QString q = QString::fromStdString(s);
    // Text wider than the cell starts one pixel from its left edge and is cut on the right by the
    // clip.
    const int x =
        rect.left() + std::max((rect.width() - p->fontMetrics().horizontalAdvance(q)) / 2, 1);
    p->setPen(platform::PlainTextOn(text, bg));
    p->drawText(x, TextTop(rect) + p->fontMetrics().ascent(), q);
  };
  switch (aCol) {
  case colName:
    p->fillRect(rect, back);
    p->setPen(platform::PlainTextOn(text, back));
    p->drawText(rect.left() + 1, rect.top() + 1 + p->fontMetrics().ascent(),
                QString::fromStdString(CellText(aCol, aRow)));
    break;
  case colLength:
    centred(CellText(aCol, aRow), back);
    break;
  case colTrimLength:
    centred(CellText(aCol, aRow), selected ? back : kTrimmedLengthBack);
    break;
  case colAvQuality:
  case colTrimAvQuality: {
    const int q = aCol == colAvQuality ? read->AvQualEntire() : read->AvQualGoodBases();
    // The middle quality colours read only just with black or white: the digits are drawn in
    // full ink, as smoothed edges would fall below readable there.
    QFont digits = font();
    digits.setStyleStrategy(QFont::NoAntialias);
    p->setFont(digits);
    // A read without qualities gets the plain background, as its text is empty and a colour would
    // suggest a value.
    centred(CellText(aCol, aRow), selected || !read->HasQualities() ? back : QualityBack(q));
    break;
  }
  case colQualityGraph:
    // The graph follows the current row, not the selection: in a range of selected rows, just one
    // graph takes the cursor colours.
    DrawQualityGraph(*p, rect, *read, aRow == Row());
    break;
  case colBases:
    DrawBases(*p, rect, *read, selected);
    break;
  default:
    TBaseStrGrid::DrawCell(aCol, aRow, rect, state);
  }
  p->restore();
}

void TNGLister::DrawQualityGraph(QPainter& P, const QRect& R, const TSample& Read, bool Current) {
  P.fillRect(R, Current ? CursorColor() : kGraphBack);
  const int n = Read.NoOfBases;
  // QVMX is read from index 1 to n, so it needs n + 1 entries; with fewer, the cell stays a plain
  // background.
  if (n <= 0 || !Read.HasQualities() || Read.QVMX.size() < size_t(n) + 1) return;
  const double w = R.width();
  const double h = R.height();
  const int bottom = R.top() + R.height();
  // Maps a base position to a pixel: in a cell 80 wide with 200 bases, position 50 lies 20 pixels
  // from the left.
  auto xOf = [&](int base) { return R.left() + R51(base * w / n); };
  int first = 0, end = 0;
  // For a good range of [4, 20) in 30 bases and a width of 60, grey covers pixels 0 to 7 and
  // starts again at 40. The rectangle includes its corner points, hence the - 1 on the left part.
  GoodRange(Read, first, end);
  if (first > 0)
    P.fillRect(QRect(QPoint(R.left(), R.top()), QPoint(xOf(first) - 1, R.bottom())), kSilver);
  if (end < n) P.fillRect(QRect(QPoint(xOf(end), R.top()), R.bottomRight()), kSilver);
  QPolygon curve;
  // This extra point starts the curve at the cell's edge, since base 1 is drawn at xOf(1). A
  // quality of 50 reaches the full height, so 40 in a cell 15 high lies 12 pixels up; higher
  // values are cut by the clip of DrawCell.
  curve << QPoint(R.left(), bottom - R51(Read.QVMX[1] * h / 50));
  for (int i = 1; i <= n; ++i)
    curve << QPoint(xOf(i), bottom - R51(Read.QVMX[size_t(i)] * h / 50));
  P.setPen(Current ? CursorTextColor() : kNavy);
  P.drawPolyline(curve);
}

void TNGLister::DrawBases(QPainter& P, const QRect& R, const TSample& Read, bool Selected) {
  P.fillRect(R, Selected ? CursorColor() : Color());
  const QFontMetrics fm = P.fontMetrics();
  // No more bases than the cell can show are laid out.
  const size_t room = size_t(std::max(R.width(), 0) / std::max(fm.averageCharWidth() / 2, 1)) + 1;
  // Half the average character width is assumed, which leaves slack for narrow letters: 1900
  // pixels with an average of 8 allow 476 bases.
  const std::string_view bases = std::string_view(Read.Bases).substr(0, room);
  int first = 0, end = 0;
  GoodRange(Read, first, end);
  const int n = static_cast<int>(bases.size());
  // The good range was found in the whole read and is now cut to the part laid out: [10, 580) with
  // 476 bases becomes [10, 476), and the right clipped run is empty.
  first = std::min(first, n);
  end = std::min(end, n);
  const QColor good = Selected ? CursorColor() : Color();
  const QColor goodText = Selected ? CursorTextColor() : palette().color(QPalette::Text);
  const int y = R.top() + 1 + fm.ascent();
  int x = R.left() + 6;
  // Each run starts at the x where the one before ended, so the calls must go from left to right.
  // Empty runs and runs beyond the cell draw nothing.
  auto run = [&](int from, int to, const QColor& back, const QColor& text) {
    if (from >= to || x > R.right()) return;
    const QString s = QString::fromLatin1(bases.data() + from, to - from);
    const int width = fm.horizontalAdvance(s);
    P.fillRect(QRect(x, R.top(), std::min(width, R.right() - x + 1), R.height()), back);
    P.setPen(platform::PlainTextOn(text, back));
    P.drawText(x, y, s);
    x += width;
  };
  // Clipped ends keep their grey background in a selected row as well, so they take the normal
  // text colour and not the cursor's.
  const QColor clippedText = palette().color(QPalette::Text);
  run(0, first, kSilver, clippedText);
  run(first, end, good, goodText);
  run(end, n, kSilver, clippedText);
}

// ---- Events ----

void TNGLister::MouseMove(Qt::KeyboardModifiers, int x, int y) {
  if (!MouseContentHints()) return;
  const foundation::TGridCoord cell = MouseCoord(x, y);
  // Moves within the same cell stop here, so the tooltip is not hidden and set again at every
  // pixel.
  if (cell == FLastHint) return;
  FLastHint = cell;
  QString hint;
  if (const TSample* read = ReadOfRow(cell.Y)) {
    if (cell.X == colName) hint = QString::fromStdString(read->Name);
    if (cell.X == colBases) hint = QString::fromStdString(read->Bases);
  }
  QToolTip::hideText();
  SetHint(hint);
}

void TNGLister::resizeEvent(QResizeEvent* event) {
  TBaseStrGrid::resizeEvent(event);
  try {
    FitRows();
  } catch (const std::exception& e) {
    // FitRows can raise reader errors and the missing scroll bar error. They are shown here
    // because an exception must not pass through Qt's event handling.
    platform::UI().MessageBox(e.what(), platform::ApplicationTitle() + " - Error",
                              platform::MB_OK | platform::MB_ICONERROR);
  }
}

void TNGLister::changeEvent(QEvent* event) {
  TBaseStrGrid::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateRowHeight();
}

void TNGLister::wheelEvent(QWheelEvent* event) {
  // The wheel moves the page three reads at a time, through the scroll bar when there is one.
  const int steps = event->angleDelta().y() / 120;
  // One notch is 120 units, so smaller movements give 0 and are ignored. Turning the wheel away
  // from the user is positive and goes back in the file: from read 30, one notch leads to 27. The
  // bar's range or the clamp in ScrollTo limits the result.
  if (steps == 0 || !FContainer) return;
  if (FScrollBar)
    FScrollBar->setValue(FScrollBar->value() - 3 * steps);
  else
    ScrollTo(FTopItem - 3 * steps);
  event->accept();
}

} // namespace quillon
