/*
 * Shows the lines of an assembly job as a grid: names in column 0, one base per cell, a ruler row
 * after the input lines and, in the contig editor, the contig in the last row. ShowJobLines fills
 * FRows, which holds one borrowed sample pointer per row and null for the ruler. A base's column
 * is its 1-based position plus the sample's AsmOffset(), and the cell accessors rest on that sum.
 * Mouse, keys and scrolling end in cursor moves that pass through SelectCell, which keeps
 * selection, chromatograms and handlers in step. Painting runs from a cache of cell images, with
 * ruler numbers and cursor frame laid over the finished cells.
 */
#include "apps/dnawelto/ui/ContigGrid.h"

#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ChromaViewer.h"
#include "assembly/AsmJobEx.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/csWindowMetrics.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"
#include "sequence/CubeStream.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dnawelto {

using assembly::viContigAsm;
using assembly::viSingleChroma;
using foundation::TGridCoord;
using platform::Assert;

namespace {

constexpr int kCellSize = 12;
constexpr foundation::TColor kGridColor = 0xE3E3E3;
constexpr foundation::TColor kRulerTextBackground = 0xEEFFFF; // #FFFFEE
constexpr foundation::TColor kHintColor = 0xAFFFFF;           // #FFFFAF
constexpr foundation::TColor kEditorColor = 0xE6E3F0;         // #F0E3E6
constexpr int kHintCommentLength = 55;

// Windows fonts are sized in points on a 96-dpi screen; the pixel size keeps the layout whatever
// the screen's resolution.
QFont PointFont(const char* Family, int Points, bool Bold) {
  // At 96 dpi a point is 96/72 pixels, so 7 points give 9.33, rounded to 9 pixels, and 8 points
  // give 10.67, rounded to 11.
  QFont font{QString::fromLatin1(Family)};
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(std::lround(Points * 96.0 / 72.0)));
  font.setBold(Bold);
  return font;
}

// Rounding of the view formulas: halves to even.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// A small circle with an arrow: the direction icon used while no icon files are loaded.
QImage DrawnDirectionIcon(bool Reversed) {
  QImage icon(10, 10, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; without this fill the corners outside the circle would
  // show them.
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Reversed ? QColor(0xD0, 0x40, 0x40) : QColor(0x30, 0x90, 0x30));
  p.drawEllipse(QRectF(0.5, 0.5, 9, 9));
  p.setBrush(Qt::white);
  const QPointF forward[] = {{3.5, 2.5}, {7.5, 5}, {3.5, 7.5}};
  const QPointF backward[] = {{6.5, 2.5}, {2.5, 5}, {6.5, 7.5}};
  p.drawPolygon(Reversed ? backward : forward, 3);
  return icon;
}

} // namespace

std::string BaseText(char16_t Letter) { return platform::CharToUtf8(Letter); }

// reserve counts one byte per letter, which is exact for ASCII bases; other letters take more
// bytes and the string simply grows.
std::string BaseText(std::u16string_view Letters) {
  std::string text;
  text.reserve(Letters.size());
  for (const char16_t letter : Letters)
    platform::AppendUtf8(text, letter);
  return text;
}

// ---------------------------------------------------------------------------------------------
// Creation

TContigGrid::TContigGrid(QWidget* AOwner) : foundation::TBaseStrGrid(AOwner) {
  SetAutoRowHeight(false);
  setFont(PointFont("Tahoma", 7, true));
  SetColor(QColor::fromRgb(RgbOf(kGridColor)));
  SetOptions(foundation::goFixedVertLine | foundation::goFixedHorzLine | foundation::goVertLine |
             foundation::goHorzLine | foundation::goThumbTracking);
  SetDefaultDrawing(false);
  // The base class versions are called by name, so that SizeChanged, with its resize and its
  // handler, does not run while the grid is still being built.
  foundation::TBaseStrGrid::SetRowCount(1);
  foundation::TBaseStrGrid::SetColCount(10);
  SetFixedCols(1);
  SetDefaultColWidth(kCellSize);
  SetDefaultRowHeight(kCellSize);
  SetColWidths(0, FFirstCellSize);
  // FRows must have as many entries as the grid has rows. The base class SetRowCount above does
  // not know about it, so the single row is entered here.
  FRows.assign(1, nullptr);

  HNT = new QLabel(viewport());
  HNT->setFont(PointFont("Arial", 8, false));
  HNT->setAutoFillBackground(true);
  QPalette hintPalette = HNT->palette();
  hintPalette.setColor(QPalette::Window, QColor::fromRgb(RgbOf(kHintColor)));
  hintPalette.setColor(QPalette::WindowText, Qt::black);
  HNT->setPalette(hintPalette);
  // Inside the viewport a label would take the viewport's roles (Base, Text): white.
  HNT->setBackgroundRole(QPalette::Window);
  HNT->setForegroundRole(QPalette::WindowText);
  HNT->setMinimumSize(22, 12);
  // The label lies over the cells; without this attribute it would take the mouse events meant for
  // the viewport beneath it.
  HNT->setAttribute(Qt::WA_TransparentForMouseEvents);
  HNT->hide();

  MyEditor = new QLineEdit(viewport());
  MyEditor->setFrame(false);
  MyEditor->setFont(font());
  MyEditor->setAlignment(Qt::AlignCenter);
  // One cell holds one base, so the editor accepts a single character.
  MyEditor->setMaxLength(1);
  QPalette editorPalette = MyEditor->palette();
  editorPalette.setColor(QPalette::Base, QColor::fromRgb(RgbOf(kEditorColor)));
  MyEditor->setPalette(editorPalette);
  MyEditor->setTextMargins(0, 0, 0, 0);
  // Key presses and focus changes of the editor reach this grid first, through its event filter.
  MyEditor->installEventFilter(this);
  MyEditor->hide();
  // RefreshGrid also sizes the editor, so it may only run once MyEditor exists.
  RefreshGrid();
  LoadDirectionIcons();
}

TContigGrid::~TContigGrid() {
  // The samples are the job's: only the references go.
  FRows.clear();
}

void TContigGrid::SetFirstCellSize(int Value) {
  if (Value < 0) return;
  FFirstCellSize = Value;
  SetColWidths(0, Value);
}

void TContigGrid::SetResource3DPath(const std::string& Path) {
  // LoadDirectionIcons appends the file names straight to this path, so it has to end with a
  // delimiter.
  FResource3DPath = foundation::TrailPathDelimiter(Path);
  LoadDirectionIcons();
}

void TContigGrid::LoadDirectionIcons() {
  // The drawn icons are set first and each is replaced only when its own file exists and loads.
  // One bad or absent bitmap therefore leaves the other unaffected, and neither icon is ever
  // empty.
  bmpCircleNor = DrawnDirectionIcon(false);
  bmpCircleRev = DrawnDirectionIcon(true);
  if (FResource3DPath.empty()) return;
  const QString folder = QString::fromStdString(FResource3DPath);
  QImage loaded;
  if (QFileInfo::exists(folder + "CircleReverse.bmp") && loaded.load(folder + "CircleReverse.bmp"))
    bmpCircleRev = loaded;
  if (QFileInfo::exists(folder + "CircleNormal.bmp") && loaded.load(folder + "CircleNormal.bmp"))
    bmpCircleNor = loaded;
}

int TContigGrid::GetBottom() const { return y() + height(); }

// ---------------------------------------------------------------------------------------------
// Switches

void TContigGrid::ApplySwitches(sequence::TCubeObj& Cube) const {
  Cube.HighlightLowQV = FHighlightLowQV;
  Cube.HilightMismat = FHilightMismat;
  Cube.HilightIUPACs = FHilightIUPACs;
  Cube.SetRainbowBkg(FRainbowBkg);
}

void TContigGrid::SetHighlightLowQV(bool Value) {
  FHighlightLowQV = Value;
  // IsInputLine leaves out the last row, so in the contig editor the contig does not get this
  // switch here, unlike the three setters below, which reach every sample in FRows. AssignCub
  // still puts the current value on the contig when it is placed.
  for (int r = 0; r < RowCount(); ++r)
    if (IsInputLine(r)) GetCub(r)->HighlightLowQV = Value;
}

void TContigGrid::SetHilightMismat(bool Value) {
  FHilightMismat = Value;
  for (TCub* cube : FRows)
    if (cube) cube->HilightMismat = Value;
}

void TContigGrid::SetHilightIUPACs(bool Value) {
  FHilightIUPACs = Value;
  for (TCub* cube : FRows)
    if (cube) cube->HilightIUPACs = Value;
}

void TContigGrid::SetRainbowBkg(bool Value) {
  FRainbowBkg = Value;
  for (TCub* cube : FRows)
    if (cube) cube->SetRainbowBkg(Value);
}

void TContigGrid::SetShowOrigBases(bool Value) {
  if (Value == FShowOrigBases) return;
  FShowOrigBases = Value;
  // The sample colours are recomputed before the repaint, since DrawDataCell copies ColorB and
  // ColorT from the cells as they stand.
  RecomputeColorAllCubes();
  if (AsmJob) RefreshGrid();
}

// ---------------------------------------------------------------------------------------------
// Filling and reloading

void TContigGrid::ShowJobLines() {
  // Lays out the rows from the job. With 5 input lines the contig editor gets 7 rows: 0 to 4 for
  // the reads, 5 for the ruler, 6 for the contig. Other viewers get 6 rows and skip the contig.
  // The order is fixed: ResetGrid clears RulerLine, which PutRulerLine demands, and the rows must
  // exist before the ruler or a sample can be put on them.
  Assert(AsmJob != nullptr, "TContigGrid.ShowJobLines - no job");
  ResetGrid();
  const bool contigEditor = ViewerType == viContigAsm;
  SetRowCount(AsmJob->InputLines() + (contigEditor ? 2 : 1));
  PutRulerLine();
  for (int i = 0; i < AsmJob->Count(); ++i) {
    TCub* line = AsmJob->getCub(i);
    if (line->IsContig && !contigEditor) continue;
    // Job index and grid row are equal for input lines; only the contig is moved, past the ruler
    // to the last row. GridLine2AsmLine undoes that shift.
    AssignCub(line, line->IsContig ? RowCount() - 1 : i);
  }
}

void TContigGrid::ResetGrid() {
  for (int r = 0; r < RowCount(); ++r)
    ClearRow(r);
  // Emptying the list first matters: SetRowCount only resizes it, and would otherwise keep row 0's
  // old sample pointer.
  FRows.clear();
  SetRowCount(1);
  SetColCount(2);
  SetLeftCol(1);
  // -1 means not placed. PutRulerLine asserts on it, and since no row is negative, comparisons
  // with RulerLine fail for every row until the ruler is set.
  RulerLine = -1;
  ContigLine = -1;
  FSelLine = 0;
  FSelStart = FSelEnd = FAnchor = 1;
  if (!Updating()) InvalidateGrid();
}

void TContigGrid::SetRowCount(int Value) {
  const int oldCols = ColCount(), oldRows = RowCount();
  foundation::TBaseStrGrid::SetRowCount(Value);
  // Rows that stay keep their samples and added rows start with null. The list follows the base
  // class's RowCount(), not Value, so both agree even if the base class settles on another number.
  // It is resized before SizeChanged, whose handler may look up rows.
  FRows.resize(static_cast<size_t>(RowCount()), nullptr);
  if (RowCount() != oldRows) SizeChanged(oldCols, oldRows);
}

void TContigGrid::SetColCount(int Value) {
  const int oldCols = ColCount(), oldRows = RowCount();
  foundation::TBaseStrGrid::SetColCount(Value);
  if (ColCount() != oldCols) SizeChanged(oldCols, oldRows);
}

void TContigGrid::SizeChanged(int OldColCount, int OldRowCount) {
  // Only a new row count changes the widget's height; a new column count leaves the size alone and
  // just tells the handler.
  if (RowCount() != OldRowCount) resize(width(), WantedHeight());
  if (OnSizeChanged) OnSizeChanged(OldColCount, OldRowCount);
}

void TContigGrid::PutRulerLine() {
  Assert(RulerLine < 0, "TContigGrid.PutRulerLine - the ruler is already placed");
  Assert(AsmJob != nullptr, "TContigGrid.PutRulerLine - no job");
  // The ruler takes the row right after the last input line, so the row count must already allow
  // for it.
  RulerLine = AsmJob->InputLines();
  Assert(RulerLine < RowCount(), "Invalid row.");
  FRows[static_cast<size_t>(RulerLine)] = nullptr;
  SetCells(0, RulerLine, "Ruler (x10)");
}

void TContigGrid::AssignCub(TCub* Cube, int OnRow) {
  Assert(OnRow >= 0 && OnRow < RowCount(), "Invalid row.");
  Assert(Cube != nullptr, "TContigGrid.AssignCub - no sample");
  // The grid's switches go onto the sample first, so that ComputeColors runs with the settings of
  // this grid and not with those the sample brought along.
  ApplySwitches(*Cube);
  Cube->ComputeColors();
  if (Cube->IsContig) {
    ContigLine = OnRow;
    SetCells(0, OnRow, "CONTIG");
  }
  // This may widen the grid and so fire OnSizeChanged while the row still has no sample; a handler
  // that looks up this row then gets null.
  AddExtraColumns(*Cube);
  FRows[static_cast<size_t>(OnRow)] = Cube;
  InvalidateRow(OnRow);
}

void TContigGrid::AddExtraColumns(const TCub& Cube) {
  // The extra 1 is the name column. A sample with offset 4 and 100 bases fills columns 5 to 104
  // and needs 105 columns. The grid only grows here; a shorter sample leaves the width as it is,
  // and ResetGrid is what narrows it.
  const int wanted = Cube.AsmOffset() + Cube.NoOfBases() + 1;
  if (ColCount() < wanted) SetColCount(wanted);
}

// Brings a row up to date after its sample changed: vectors, then colours, then width, then
// repaint. A row without a sample is passed over, but a negative line, a line past the end or the
// ruler is an assertion failure. Samples with traces are also handed again to their chromatogram
// display, without ownership, because the job keeps them.
void TContigGrid::ReLoadCub(int Line) {
  Assert(Line >= 0, "Negative line: " + std::to_string(Line));
  Assert(Line < RowCount(), "Invalid line: " + std::to_string(Line));
  Assert(Line != RulerLine, "Cannot reload ruler: " + std::to_string(Line));
  TCub* cube = GetCub(Line);
  if (!cube) return;
  cube->DetectVectors();
  cube->ComputeColors();
  AddExtraColumns(*cube);
  InvalidateRow(Line);
  if (cube->NoOfSamples() > 0 && ChromaSupport)
    if (TChromaDisplay* display = ChromaSupport->GetChroma(cube)) display->AssignCube(cube, false);
}

void TContigGrid::ReLoadCub(const TCub* Cube) {
  Assert(Cube != nullptr, "TContigGrid.ReLoadCub - no sample");
  // The search compares addresses, not contents. The ruler's entry is null and Cube is not, so the
  // row found is never the ruler.
  const auto it = std::find(FRows.begin(), FRows.end(), Cube);
  Assert(it != FRows.end(), "Object not found in grid!" + Cube->ShortName());
  ReLoadCub(static_cast<int>(it - FRows.begin()));
}

void TContigGrid::ReLoadCubes() {
  if (!AsmJob) return;
  for (int r = 0; r < RowCount(); ++r)
    if (r != RulerLine && GetCub(r)) ReLoadCub(r);
}

void TContigGrid::ReLoadContig() {
  if (ViewerType != viContigAsm) return;
  if (IsContig(RowCount() - 1)) ReLoadCub(RowCount() - 1);
  // The ruler has to be repainted with the contig, since DrawCell colours ruler cells by the
  // contig's unsolved mismatches.
  InvalidateRow(RulerLine);
}

void TContigGrid::ReloadReference() {
  if (ViewerType != viContigAsm || RowCount() < 1) return;
  // The reference is looked for in row 0 only; a reference on another row is not reloaded.
  if (RulerLine != 0 && GetCub(0) && GetCub(0)->IsReference) ReLoadCub(0);
}

void TContigGrid::RecomputeColorAllCubes() {
  if (!AsmJob) return;
  for (int r = 0; r < RowCount(); ++r)
    if (TCub* cube = r == RulerLine ? nullptr : GetCub(r)) {
      cube->ComputeColors();
      InvalidateRow(r);
    }
}

void TContigGrid::RefreshGrid() {
  if (!Updating()) InvalidateGrid();
  // The editor is sized from the current cell size, so a change of column width or row height
  // needs a RefreshGrid to reach it.
  MyEditor->resize(ColWidths(1) + 2, DefaultRowHeight() - 1);
}

// ---------------------------------------------------------------------------------------------
// Lines and cells

int TContigGrid::GridLine2AsmLine(int Row) const {
  if (ViewerType == viContigAsm && Row == RowCount() - 1) return RowCount() - 2;
  return Row;
}

// Null covers the ruler, a row past the end and a row not yet filled; a negative line is an
// assertion failure instead, so callers that may hold one must test it first.
TContigGrid::TCub* TContigGrid::GetCub(int aLine) const {
  Assert(aLine >= 0, "Invalid TCubeStream or object at line " + std::to_string(aLine));
  if (aLine == RulerLine || aLine >= static_cast<int>(FRows.size())) return nullptr;
  return FRows[static_cast<size_t>(aLine)];
}

bool TContigGrid::IsContig(int LineNr) const {
  if (LineNr < 0) return false;
  const TCub* cube = GetCub(LineNr);
  return cube && cube->IsContig;
}

bool TContigGrid::IsInputLine(int Lin) const {
  // The last row is the contig in the contig editor and the ruler in the other viewers, so leaving
  // it out keeps just the reads.
  return Lin >= 0 && Lin != RulerLine && Lin != RowCount() - 1 && GetCub(Lin);
}

TContigGrid::TCub* TContigGrid::GetActiveCub() const {
  return Row() == RulerLine ? nullptr : GetCub(Row());
}

// Makes the sample's row current and pulls the cursor column into that row's bases: at column 2,
// with bases in 5 to 104, it goes to 5. A null pointer throws, but a sample not in the grid is
// ignored.
void TContigGrid::SetActiveCub(TCub* t) {
  if (!t)
    throw std::runtime_error("TContigGrid.SetActiveCub - Can not set a NIL object as active!");
  const auto it = std::find(FRows.begin(), FRows.end(), t);
  if (it == FRows.end()) return;
  const int row = static_cast<int>(it - FRows.begin());
  const int column = std::clamp(Col(), LineStart(row), LineEnd(row));
  // Must be read before FocusCell, which changes Row().
  const bool sameRow = row == Row();
  FocusCell(column, row, false);
  // A move to another row has told the change already.
  if (sameRow) ActiveLineChanged(row);
}

// The strict counterpart of GetCub: the ruler, a bad row and an empty row are assertion failures
// carrying the caller's name in Where, so the accessors below can work on a reference without
// tests of their own.
TContigGrid::TCub& TContigGrid::SampleOf(int Row, const char* Where) const {
  Assert(Row >= 0 && Row < RowCount() && Row != RulerLine,
         std::string(Where) + " - invalid line: " + std::to_string(Row));
  TCub* cube = GetCub(Row);
  Assert(cube != nullptr, std::string(Where) + " - no sample at line " + std::to_string(Row));
  return *cube;
}

int TContigGrid::LineStart(int LineNr) const {
  return SampleOf(LineNr, "LineStart").AsmOffset() + 1;
}

int TContigGrid::LineEnd(int LineNr) const {
  const TCub& cube = SampleOf(LineNr, "LineEnd");
  return cube.AsmOffset() + cube.NoOfBases();
}

// First column of the good-quality stretch. GoodQVStart() is a 1-based position, so adding the
// offset alone gives the column, whereas LineStart has to add 1.
int TContigGrid::LineGoodQvStart(int LineNr) const {
  const TCub& cube = SampleOf(LineNr, "LineGoodQvStart");
  return cube.GoodQVStart() + cube.AsmOffset();
}

int TContigGrid::LineGoodQvEnd(int LineNr) const {
  const TCub& cube = SampleOf(LineNr, "LineGoodQvEnd");
  return cube.LastGoodBase() + cube.AsmOffset();
}

// With offset 4 and 3 bases, columns 5, 6 and 7 give true. The ruler gives false, but column 0 and
// anything outside the grid throw, so callers must keep the column between 1 and ColCount() - 1.
bool TContigGrid::CellHasBase(int Col, int Linia) const {
  if (Linia < 0 || Linia >= RowCount())
    throw std::runtime_error("Invalid line: " + std::to_string(Linia));
  if (Col <= 0 || Col >= ColCount())
    throw std::runtime_error("Invalid column: " + std::to_string(Col));
  if (Linia == RulerLine) return false;
  const TCub* cube = GetCub(Linia);
  Assert(cube != nullptr, "CellHasBase-> Cube is NIL");
  return cube->AsmOffset() < Col && Col <= cube->AsmOffset() + cube->NoOfBases();
}

// The result is not limited to the bases: with offset 4, column 4 gives 0 and column 2 gives -2.
// GridCell2BasePos is the version that insists on an existing base.
int TContigGrid::GridCell2BasePosEx(int GridColumn, int GridRow) const {
  if (GridRow == RulerLine)
    throw std::runtime_error("TContigGrid.GridCell2BasePosEx - Ruler line cannot be accessed!");
  const TCub* cube = GridRow >= 0 ? GetCub(GridRow) : nullptr;
  if (!cube) throw std::runtime_error("Error Message");
  return GridColumn - cube->AsmOffset();
}

int TContigGrid::GridCell2BasePos(int GridColumn, int GridRow) const {
  const int pos = GridCell2BasePosEx(GridColumn, GridRow);
  Assert(pos >= 1, "TContigGrid.GridCell2BasePos[1]: " + std::to_string(pos));
  const int bases = GetCub(GridRow)->NoOfBases();
  Assert(pos <= bases,
         "TContigGrid.GridCell2BasePos[2]: " + std::to_string(pos) + " / " + std::to_string(bases));
  return pos;
}

// Turns a column into the 1-based index that the sample's own accessors take, and throws when no
// base lies there. The index is appended to Where, so the texts passed in end where a number can
// follow.
int TContigGrid::CellIndex(const TCub& Cube, int GridCol, const std::string& Where) const {
  const int i = GridCol - Cube.AsmOffset();
  if (i < 1 || i > Cube.NoOfBases()) throw platform::EAssertionFailed(Where + std::to_string(i));
  return i;
}

char16_t TContigGrid::getBase(int GridCol, int GridRow) const {
  const TCub* cube = GetCub(GridRow);
  if (!cube) return 0;
  return cube->getBase(CellIndex(*cube, GridCol, "TContigGrid.getBase: "));
}

void TContigGrid::setBase(int GridCol, int GridRow, char16_t Value) {
  const TCub& cube = SampleOf(GridRow, "TContigGrid.setBase");
  // Called only for its range check; the index itself is not used, because the job addresses cells
  // by column.
  CellIndex(cube, GridCol, "TContigGrid.setBase: ");
  // Edits go through the job and not straight to the sample. The job counts columns from 0, hence
  // GridCol - 1, and the row needs no translation because input lines have the same number in
  // both. The contig has its own call without a row.
  Assert(AsmJob != nullptr, "TContigGrid.setBase - no job");
  if (cube.IsContig)
    AsmJob->EditContigBase(GridCol - 1, Value, sequence::msMisSolved);
  else
    AsmJob->EditBase(GridCol - 1, GridRow, sequence::msMisSolved, Value);
}

int TContigGrid::getQV(int GridCol, int GridRow) const {
  const TCub& cube = SampleOf(GridRow, "getQV");
  return cube.getQV(CellIndex(cube, GridCol, "Invalid getQV pos!"));
}

void TContigGrid::setQV(int GridCol, int GridRow, int Value) {
  TCub& cube = SampleOf(GridRow, "setQV");
  // Values above 100 are stored as 100.
  cube.setQV(CellIndex(cube, GridCol, "Invalid setQV pos!"), std::min(Value, 100));
}

bool TContigGrid::getBook(int GridCol, int GridRow) const {
  const TCub& cube = SampleOf(GridRow, "getBook");
  return cube.getBookmark(CellIndex(cube, GridCol, "Invalid QV position!"));
}

void TContigGrid::setBook(int GridCol, int GridRow, bool Value) {
  TCub& cube = SampleOf(GridRow, "setBook");
  cube.setBookmark(CellIndex(cube, GridCol, "Invalid QV position!"), Value);
}

bool TContigGrid::getBaseGr(int GridCol, int GridRow) const {
  const TCub* cube = GetCub(GridRow);
  Assert(cube != nullptr, "TContigGrid.getBaseGr - NIL");
  return cube->getBaseGr(
      CellIndex(*cube, GridCol,
                "TContigGrid.getBaseGr  -  (BasePos<0) OR (BasePos> cb.NrOfBases)   BasePos:"));
}

// Reads the letter a base had before it was edited; getBaseOrig, despite its similar name, reads
// the cell's BaseOrig() instead.
char16_t TContigGrid::getOrigBase(int GridCol, int GridRow) const {
  const TCub* cube = GetCub(GridRow);
  Assert(cube != nullptr, "TContigGrid.getOrigCell - NIL");
  return cube->getEdtOrig(
      CellIndex(*cube, GridCol,
                "TContigGrid.getOrigCell  -  (BasePos<0) OR (BasePos> cb.NrOfBases)   BasePos:"));
}

char16_t TContigGrid::getBaseOrig(int GridCol, int GridRow) const {
  const TCub* cube = GetCub(GridRow);
  if (!cube) return 0;
  return cube->Cell(CellIndex(*cube, GridCol, "TContigGrid.getBaseOrig: ")).BaseOrig();
}

bool TContigGrid::getIsMutant(int GridCol, int GridRow) const {
  const TCub& cube = SampleOf(GridRow, "getIsMutant");
  return cube.CellIsMutant(CellIndex(cube, GridCol, "Invalid CellMX QV pos!"));
}

sequence::TMismStat TContigGrid::getMismatch(int GridCol, int GridRow) const {
  Assert(GridRow != RulerLine, "TContigGrid.getMismatch - the ruler has no bases");
  Assert(AsmJob != nullptr, "TContigGrid.getMismatch - no job");
  // The job takes columns from 0 and lines without the ruler, so both coordinates are translated.
  return AsmJob->getCellMism(GridCol - 1, GridLine2AsmLine(GridRow));
}

TChromaDisplay* TContigGrid::ChromaOfLine(int ARow) const {
  Assert(ARow >= 0 && ARow < RowCount() && ARow != RulerLine && GetCub(ARow),
         "Invalid chromatogram or object at line " + std::to_string(ARow));
  return ChromaSupport ? ChromaSupport->GetChroma(GetCub(ARow)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Cursor and selection

int TContigGrid::CursorPos() const {
  Assert(Col() >= 0, "TContigGrid.CursorPos - no current column");
  return Col();
}

void TContigGrid::SetCursorPos(int Value) {
  Assert(Value >= 1 && Value < ColCount(), "TContigGrid.setCurPosFocus:" + std::to_string(Value));
  SetCol(Value);
}

void TContigGrid::CursorPosNoUpdate(int NewColumn) {
  // The earlier value is restored rather than true, so nested calls keep the update switched off
  // until the outermost one ends. The catch does the same when the move fails, or chromatograms
  // would stop following the cursor.
  const bool saved = CanUpdateChroma;
  CanUpdateChroma = false;
  try {
    SetCursorPos(NewColumn);
  } catch (...) {
    CanUpdateChroma = saved;
    throw;
  }
  CanUpdateChroma = saved;
}

// Gate and hub of cursor moves: it refuses the ruler and empty rows, then adjusts the selection,
// tells the listeners and marks both cursor columns for repaint. Col() and Row() still give the
// old cell here, so handlers called from this method must use the column or line passed to them.
bool TContigGrid::SelectCell(int aCol, int aRow) {
  if (aRow == RulerLine || aRow < 0 || !GetCub(aRow)) return false;
  const bool result = foundation::TBaseStrGrid::SelectCell(aCol, aRow);
  if (!result) return false;
  const int oldCol = Col(), oldRow = Row();
  // A new row always resets the selection, even under FKeepSelection. Within the row, a selection
  // of 10 to 20 survives a move to 15, but a move to 25 collapses it to 25 unless FKeepSelection
  // is set.
  const bool rowChanged = aRow != oldRow, colChanged = aCol != oldCol;
  if (rowChanged || (colChanged && !FKeepSelection && !CellIsSelected(aCol, aRow)))
    ResetSelection(aCol, aRow);
  if (rowChanged) ActiveLineChanged(aRow);
  if (rowChanged || colChanged) {
    InvalidateCol(oldCol);
    InvalidateCol(aCol);
    if (CanUpdateChroma && LinkScrolls && ChromaSupport) ChromaSupport->UpdateCursor(aCol);
    if (OnCurPosChanged) OnCurPosChanged(this, oldCol, aCol);
  }
  OldColumn = aCol;
  OldRow = aRow;
  return result;
}

// Moves the cursor along the selected line without SelectCell collapsing the selection. The flag
// is cleared on the failing path as well; left set, later moves would no longer drop old
// selections.
void TContigGrid::MoveCursorKeepSelection(int Column) {
  FKeepSelection = true;
  try {
    FocusCell(Column, FSelLine, false);
  } catch (...) {
    FKeepSelection = false;
    throw;
  }
  FKeepSelection = false;
}

void TContigGrid::UpdateChromaCursor() {
  if (ChromaSupport) ChromaSupport->UpdateCursor(CursorPos());
}

// Brings a cursor standing beside the line's bases to the nearest end and returns true if it had
// to move. MoveCursorLeft and MoveCursorRight then make no further step: with bases in 5 to 104
// and the cursor at 2, either of them just lands on 5.
bool TContigGrid::FixCursor() {
  const int row = Row();
  if (row == RulerLine || !GetCub(row)) return false;
  if (Col() < LineStart(row)) {
    SetCursorPos(LineStart(row));
    return true;
  }
  if (Col() > LineEnd(row)) {
    SetCursorPos(LineEnd(row));
    return true;
  }
  return false;
}

void TContigGrid::MoveCursorLeft() {
  Assert(Row() != RulerLine, "TContigGrid.MoveCursorLeft - on the ruler");
  if (!FixCursor() && Col() > LineStart(Row())) SetCursorPos(Col() - 1);
}

void TContigGrid::MoveCursorRight() {
  Assert(Row() != RulerLine, "TContigGrid.MoveCursorRight - on the ruler");
  if (!FixCursor() && Col() < LineEnd(Row())) SetCursorPos(Col() + 1);
}

bool TContigGrid::MoveCursorUp() {
  // The column is kept, so the move is refused when the row above has no base there. From the
  // contig the row above is the ruler, so this way leads nowhere, and MoveCursorDown likewise
  // stops at the last read.
  const int target = Row() - 1;
  if (target < 0 || target == RulerLine || !GetCub(target) || !CellHasBase(Col(), target))
    return false;
  return FocusCell(Col(), target, false);
}

bool TContigGrid::MoveCursorDown() {
  const int target = Row() + 1;
  if (target >= RowCount() || target == RulerLine || !GetCub(target) || !CellHasBase(Col(), target))
    return false;
  return FocusCell(Col(), target, false);
}

void TContigGrid::MoveCursorLeftOfSelection() {
  // A selection of 10 to 20 puts the cursor on 9, and one that begins in column 1 leaves it there.
  // UnifySelection afterwards reduces the selection to that cell.
  SetCursorPos(FSelStart == 1 ? 1 : FSelStart - 1);
  UnifySelection();
}

void TContigGrid::MoveCursorRightOfSelection() {
  SetCursorPos(FSelEnd + 1 >= ColCount() ? FSelEnd : FSelEnd + 1);
  UnifySelection();
}

// Sets the selection directly, with no check of the range and no change to cursor or FAnchor.
// Unlike SelectTo and ResetSelection it also reports the trust state.
void TContigGrid::Select(int Line, int iSelStart, int iSelEnd) {
  const int oldLine = FSelLine;
  FSelLine = Line;
  FSelStart = iSelStart;
  FSelEnd = iSelEnd;
  InvalidateRow(oldLine);
  InvalidateRow(Line);
  NotifyTrustState(Line);
  if (OnSelChanged) OnSelChanged(this);
}

void TContigGrid::ResetSelection(int aCol, int aRow) {
  const int oldLine = FSelLine;
  FSelLine = aRow;
  FSelStart = FSelEnd = aCol;
  InvalidateRow(oldLine);
  InvalidateRow(aRow);
  if (OnSelChanged) OnSelChanged(this);
}

void TContigGrid::UnifySelection() {
  const int oldLine = FSelLine;
  // Besides collapsing the selection, this moves the anchor, so the next SelectTo extends from
  // here. ResetSelection leaves the anchor where it was.
  FAnchor = Col();
  FSelLine = Row();
  FSelStart = FSelEnd = Col();
  InvalidateRow(oldLine);
  InvalidateRow(FSelLine);
  if (OnSelChanged) OnSelChanged(this);
}

void TContigGrid::SelectToRight() { Select(Row(), Col(), LineEnd(Row())); }

void TContigGrid::SelectToLeft() { Select(Row(), LineStart(Row()), Col()); }

// Stretches the selection from FAnchor to CurrentCol on FSelLine, whatever row the mouse is in. An
// end without a base is drawn back towards the anchor: with bases in 5 to 104 and the anchor at
// 20, a drag to 120 selects 20 to 104 and one to 2 selects 5 to 20. CurrentCol has to be a valid
// base column number, as CellHasBase throws otherwise.
void TContigGrid::SelectTo(int CurrentCol) {
  int current = CurrentCol;
  if (CurrentCol > FAnchor) {
    FSelStart = FAnchor;
    if (CellHasBase(CurrentCol, FSelLine)) {
      FSelEnd = CurrentCol;
    } else {
      for (int c = CurrentCol; c >= FAnchor; --c)
        if (CellHasBase(c, FSelLine)) {
          // current takes the shortened end too, so that the cursor lands on the last base and not
          // in the blank cells beyond it.
          FSelEnd = current = c;
          break;
        }
    }
  } else if (CurrentCol < FAnchor) {
    FSelEnd = FAnchor;
    if (CellHasBase(CurrentCol, FSelLine)) {
      FSelStart = CurrentCol;
    } else {
      for (int c = CurrentCol; c <= FAnchor; ++c)
        if (CellHasBase(c, FSelLine)) {
          FSelStart = current = c;
          break;
        }
    }
  } else {
    FSelStart = FSelEnd = CurrentCol;
  }
  Assert(FSelStart > 0, "Invalid selection:" + std::to_string(FSelStart));
  Assert(FSelEnd < ColCount(),
         "Invalid selection:" + std::to_string(FSelEnd) + "/" + std::to_string(ColCount()));
  Assert(FSelLine >= 0, "Invalid selection:" + std::to_string(FSelLine));
  InvalidateRow(FSelLine);
  // The cursor goes with the selection's moving end (a drag moves it there anyway).
  if (current != Col()) MoveCursorKeepSelection(current);
  if (OnSelChanged) OnSelChanged(this);
}

bool TContigGrid::CellIsSelected(int cl, int rw) const {
  return rw == FSelLine && FSelStart <= cl && cl <= FSelEnd;
}

// A cursor alone counts as a selection of length 1, so only two or more cells are reported as a
// selection.
bool TContigGrid::ExistSelection() const { return SelectionLength() > 1; }

int TContigGrid::SelectionLength() const { return std::abs(FSelEnd - FSelStart) + 1; }

// Tells which ends of the good-quality stretch the selection reaches. With good bases in columns
// 20 to 90, a selection of 5 to 20 gives slLeft, 85 to 95 slRight, 15 to 95 slBoth and 30 to 40
// slNone. A selection wholly before column 20 also gives slLeft.
TSelPlacement TContigGrid::SelectionPlacement() const {
  if (FSelLine < 0 || FSelLine >= RowCount() || !GetCub(FSelLine)) return slNone;
  const bool left = LineGoodQvStart(FSelLine) >= FSelStart;
  const bool right = LineGoodQvEnd(FSelLine) <= FSelEnd;
  if (left && right) return slBoth;
  if (left) return slLeft;
  if (right) return slRight;
  return slNone;
}

TSelPlacement TContigGrid::SelectionGridPlacement() const {
  // Compares the bases left over on both sides. On a line from 5 to 104 a selection of 10 to 20
  // leaves 5 before and 84 after, so it is slLeft; a tie is slLeft too.
  return FSelStart - LineStart(FSelLine) <= LineEnd(FSelLine) - FSelEnd ? slLeft : slRight;
}

int TContigGrid::RemainingBases(int iLinia) const {
  Assert(iLinia >= 0, "TContigGrid.RemainingBases - negative line");
  Assert(iLinia != RulerLine, "TContigGrid.RemainingBases - the ruler has no bases");
  // Counts the good bases outside the selection. With good columns 20 to 90, selecting 30 to 50
  // leaves 10 + 40 = 50, and selecting 10 to 50 leaves 0 + 40. The max keeps a selection that
  // passes an end from subtracting.
  return std::max(0, FSelStart - LineGoodQvStart(iLinia)) +
         std::max(0, LineGoodQvEnd(iLinia) - FSelEnd);
}

void TContigGrid::ActiveLineChanged(int NewLine) {
  Assert(NewLine >= 0 && NewLine < RowCount(),
         "TContigGrid.ActiveLineChanged-Invalid line: " + std::to_string(NewLine));
  Assert(NewLine != RulerLine,
         "TContigGrid.ActiveLineChanged-Invalid line (Ruler): " + std::to_string(NewLine));
  TCub* cube = GetCub(NewLine);
  if (!cube)
    throw std::runtime_error("Invalid line in TContigGrid.ActiveLineChanged: " +
                             std::to_string(NewLine));
  if (ChromaSupport) {
    // A sample without traces gives a null display, and both calls below are still made with it,
    // so that the former chromatogram does not stay active. The chromatogram handlers run before
    // OnActivLineChng.
    TChromaDisplay* chroma = cube->NoOfSamples() > 0 ? ChromaSupport->GetChroma(cube) : nullptr;
    ChromaSupport->SetActiveChroma(chroma);
    if (OnActivCromChng) OnActivCromChng(this, NewLine, chroma);
  }
  if (OnActivLineChng) OnActivLineChng(this, NewLine, cube);
}

// Sets a first cursor position. In the contig editor the cursor goes to the first contig base
// whose status is not msNormal, so a solved mismatch stops it as well. When there is none, the
// column stays and only the trust state is reported. Other viewers put the cursor in row 0 at the
// middle of the view.
void TContigGrid::SimulateClick() {
  const int row = ViewerType == viContigAsm ? RowCount() - 1 : 0;
  TCub* cube = row >= 0 && row != RulerLine ? GetCub(row) : nullptr;
  if (!cube) return;
  if (ViewerType == viContigAsm) {
    FocusCell(Col(), row, false);
    for (int c = cube->AsmOffset() + 1; c <= LineEnd(row) && c < ColCount(); ++c)
      if (cube->getMismatch(c - cube->AsmOffset()) != sequence::msNormal) {
        SetCursorPos(c);
        CenterGridOnCursor();
        return;
      }
  } else {
    FocusCell(std::clamp(VisibleColsNoHrd() / 2, 1, ColCount() - 1), row, false);
  }
  NotifyTrustState(row);
}

void TContigGrid::SimulateClickMiddle() {
  const int row = ViewerType == viContigAsm ? RowCount() - 1 : 0;
  if (row < 0 || row == RulerLine || !GetCub(row)) return;
  // With 40 visible columns the cursor goes to column 20; the clamp keeps it off the name column
  // and inside a narrow grid.
  FocusCell(std::clamp(VisibleColsNoHrd() / 2, 1, ColCount() - 1), row, false);
  NotifyTrustState(row);
}

// Works out whether the selection may be marked as trusted or untrusted. The handler is called in
// every case, with both flags false for the contig and the ruler, so that controls can be switched
// off as well as on.
void TContigGrid::NotifyTrustState(int Linia) {
  bool canTrust = false, canUntrust = false;
  if (IsInputLine(Linia) && !IsContig(Linia)) {
    // CellHasBase has to come first, because getBaseGr throws where the line has no base.
    const auto trusted = [&](int c) { return CellHasBase(c, Linia) && !getBaseGr(c, Linia); };
    int neighbours = 0;
    // Column 1 has only the name column to its left, for which CellHasBase would throw; the test
    // for the last column guards the other side in the same way.
    if (FSelStart >= 2 && trusted(FSelStart - 1)) ++neighbours;
    if (FSelEnd < ColCount() - 1 && trusted(FSelEnd + 1)) ++neighbours;
    bool allBases = true;
    for (int c = FSelStart; c <= FSelEnd && allBases; ++c)
      allBases = c >= 1 && c < ColCount() && CellHasBase(c, Linia);
    // Exactly one trusted neighbour means the selection touches the edge of the trusted stretch,
    // so changing it keeps that stretch in one piece. With columns 1 to 10 trimmed, selecting 5 to
    // 10 offers trust and 11 to 15 offers untrust. Selecting 20 to 30 has two trusted neighbours
    // and offers neither, as it would cut a hole.
    if (neighbours == 1 && allBases) {
      bool allTrimmed = true, noneTrimmed = true;
      for (int c = FSelStart; c <= FSelEnd; ++c) {
        const bool trimmed = getBaseGr(c, Linia);
        allTrimmed = allTrimmed && trimmed;
        noneTrimmed = noneTrimmed && !trimmed;
      }
      canTrust = allTrimmed;
      canUntrust = noneTrimmed;
      // A selection that straddles the edge, such as 8 to 12 with 1 to 10 trimmed, can go either
      // way.
      if (!canTrust && !canUntrust) canTrust = canUntrust = true;
    }
  }
  if (OnTrustChanged) OnTrustChanged(this, canTrust, canUntrust);
}

// ---------------------------------------------------------------------------------------------
// View

int TContigGrid::VisibleColsNoHrd() const {
  // Each column takes its width plus a one-pixel line. A viewport of 640 with a name column of 120
  // leaves 520 pixels, and 520 / 13 gives 40 columns. At least 1 is returned, so callers can
  // divide or step by it.
  const double room = viewport()->width() - ColWidths(0);
  return std::max(1, RoundEven(room / (DefaultColWidth() + 1)));
}

int TContigGrid::VisibleColsNoHrdHalf() const { return std::max(1, VisibleColsNoHrd() / 2); }

double TContigGrid::CellsInHeader() const {
  // The width of the name column in base cells: 120 / 12 gives 10. A grid without base columns
  // gives 0 and avoids the division.
  return ColCount() > 1 && ColWidths(1) > 0 ? double(ColWidths(0)) / ColWidths(1) : 0.0;
}

int TContigGrid::MiddleColumn() const {
  // The middle is taken over the whole viewport, so half the name column is subtracted again. With
  // the left column at 85, 40 visible columns and a name column 10 cells wide, it is 85 + 20 - 5 =
  // 100.
  return LeftCol() + VisibleColsNoHrdHalf() - RoundEven(CellsInHeader() / 2);
}

void TContigGrid::CenterGridOnCursor() {
  // The reverse of MiddleColumn: cursor 100 gives 100 - 20 + 5 = 85. In a grid of 105 columns the
  // next line lowers that to 65, so that the view ends with the last column. The limit of 1 comes
  // last because a grid narrower than the view makes that difference zero or negative.
  int left = CursorPos() - VisibleColsNoHrdHalf() + RoundEven(CellsInHeader() / 2);
  left = std::min(left, ColCount() - VisibleColsNoHrd());
  SetLeftCol(std::max(left, 1));
}

int TContigGrid::WantedHeight() const {
  // With rows of 12 pixels, one-pixel lines and 7 rows this is 13 * 7 + 5 = 96, before any room
  // for the scroll bar.
  int height = (DefaultRowHeight() + GridLineWidth()) * RowCount() + 5;
  // The chromatogram editor is sized before its read is shown, when its scroll bar is not
  // there yet; a read is nearly always wider than the window, so the bar's room is kept.
  if (foundation::HasHScrollBar(this) || ViewerType == viSingleChroma)
    height += foundation::GetVScrollWidth(this);
  return height;
}

void TContigGrid::SetProportionalScroll() {
  QScrollBar* bar = horizontalScrollBar();
  // The page step stands to the scroll range as the visible columns to all columns: 40 of 200
  // columns over a range of 160 gives 32. At least 1 is set, so the bar can always be paged.
  const double page =
      double(VisibleColCount()) * (bar->maximum() - bar->minimum()) / std::max(1, ColCount());
  bar->setPageStep(std::max(1, RoundEven(page)));
}

void TContigGrid::SetProportionalScroll2() {
  QScrollBar* bar = horizontalScrollBar();
  // Differs from SetProportionalScroll by also counting the fixed columns and both ends of the
  // range: 41 / 200 * 161 gives 33 where the other gives 32.
  const double page = double(VisibleColCount() + FixedCols()) / std::max(1, ColCount()) *
                      (bar->maximum() - bar->minimum() + 1);
  bar->setPageStep(std::max(1, RoundEven(page)));
}

// ---------------------------------------------------------------------------------------------
// Painting

void TContigGrid::paintEvent(QPaintEvent* event) {
  // The cache has to know the current cell size, font and selection colour before the base class
  // paints, because that is when DrawCell fetches the images. The second painter is opened
  // afterwards, so ruler numbers and cursor frame lie on top of the cells.
  FCellImages.Setup(DefaultColWidth(), DefaultRowHeight(), font(), ColorSelectedB);
  foundation::TBaseStrGrid::paintEvent(event);
  QPainter p(viewport());
  PaintRulerNumbers(p, event->rect());
  PaintCursorFrame(p);
}

void TContigGrid::DrawCell(int aCol, int aRow, const QRect& rect, foundation::TGridDrawState) {
  QPainter& p = *Canvas();
  if (aCol == 0) return DrawNameCell(aRow, rect);
  if (aRow == RulerLine) {
    // Above an unsolved contig mismatch the ruler cell takes the mismatch colour.
    const TCub* contig = ViewerType == viContigAsm ? GetCub(RowCount() - 1) : nullptr;
    const int i = contig ? aCol - contig->AsmOffset() : 0;
    const bool mismatch = contig && contig->IsContig && i >= 1 && i <= contig->NoOfBases() &&
                          contig->getMismatch(i) == sequence::msMisUnsolved;
    p.fillRect(rect, mismatch ? QColor::fromRgb(RgbOf(ColorErrorB)) : QColor(Qt::white));
    return;
  }
  DrawDataCell(aCol, aRow, rect);
}

QString TContigGrid::FittedName(const QString& Name, const QFont& Font, int Width) {
  // Shortening in the middle keeps both the beginning and the end of a file name readable.
  return QFontMetrics(Font).elidedText(Name, Qt::ElideMiddle, std::max(Width, 0));
}

void TContigGrid::DrawNameCell(int aRow, const QRect& rect) {
  QPainter& p = *Canvas();
  p.fillRect(rect, aRow == Row() ? QColor(Qt::yellow) : palette().color(QPalette::Button));
  const TCub* cube = aRow == RulerLine ? nullptr : GetCub(aRow);
  if (aRow == RulerLine || cube) {
    p.save();
    p.setClipRect(rect);
    p.setFont(font());
    // The current row's cell is yellow in every skin: its text stays black.
    p.setPen(aRow == Row() ? QColor(Qt::black) : palette().color(QPalette::ButtonText));
    const QFontMetrics metrics(font());
    if (aRow == RulerLine) {
      p.drawText(rect.left() + 4, rect.top() + metrics.ascent(), QStringLiteral("Ruler (x10)"));
    } else {
      const QString name =
          cube->IsContig ? QStringLiteral("Contig") : QString::fromStdString(cube->ShortName());
      // The text starts 3 pixels past the icon, and the reverse icon's width serves for both
      // directions, so names line up; the two bitmaps should be equally wide.
      const int left = bmpCircleRev.width() + 3;
      p.drawText(rect.left() + left, rect.top() + metrics.ascent(),
                 FittedName(name, font(), rect.width() - left - 2));
      p.drawImage(rect.left() + 1, rect.top() + 1, cube->Reversed() ? bmpCircleRev : bmpCircleNor);
    }
    p.restore();
  }
  if ((Options() & (foundation::goFixedVertLine | foundation::goFixedHorzLine)) != 0) {
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // Light edges at the top and left and dark ones at the bottom and right make the cell look
    // raised like a button. They are drawn last, over the text and the icon.
    p.fillRect(rect.left(), rect.top(), rect.width(), 1, light);
    p.fillRect(rect.left(), rect.top(), 1, rect.height(), light);
    p.fillRect(rect.left(), rect.bottom(), rect.width(), 1, shadow);
    p.fillRect(rect.right(), rect.top(), 1, rect.height(), shadow);
  }
}

void TContigGrid::DrawDataCell(int aCol, int aRow, const QRect& rect) {
  QPainter& p = *Canvas();
  const TCub* cube =
      aRow < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(aRow)] : nullptr;
  const int i = cube ? aCol - cube->AsmOffset() : 0;
  // Cells before and after the sample's bases are plain white, as are the contig's '.' cells
  // below, which stand for no consensus.
  if (!cube || i < 1 || i > cube->NoOfBases()) return p.fillRect(rect, Qt::white);
  const sequence::RCell5 cell = cube->Cell(i);
  if (cell.Base == u'.') return p.fillRect(rect, Qt::white);
  RCellLook look;
  look.Letter =
      FShowOrigBases && !cube->IsContig && cube->NoOfSamples() > 0 ? cell.BaseOrig() : cell.Base;
  look.ColorB = cell.ColorB;
  look.ColorT = cell.ColorT;
  // A bookmarked cell keeps its own background even inside the selection, so the bookmark stays
  // visible.
  look.Selected = CellIsSelected(aCol, aRow) && !cell.Bookmark;
  // The whole cursor column is drawn bold, which is why SelectCell repaints both the column left
  // and the column entered.
  look.Bold = aCol == Col() || font().bold();
  look.Struck = (cube->IsContig || ViewerType == viSingleChroma) && cube->BaseIsStriked(i);
  look.Edited = cell.EdtOrig != 0;
  p.drawImage(rect.topLeft(), FCellImages.Image(look));
}

void TContigGrid::PaintRulerNumbers(QPainter& p, const QRect& area) {
  if (RulerLine < 0 || RulerLine >= RowCount()) return;
  const QRect first = CellRect(LeftCol(), RulerLine);
  if (first.isEmpty() || first.bottom() < area.top() || first.top() > area.bottom()) return;
  const int offset = AsmJob ? AsmJob->RulerOffset() : 0;
  const int pitch = DefaultColWidth() + GridLineWidth();
  const QFont font = PointFont("Arial", 6, false);
  const QFontMetrics metrics(font);
  p.save();
  // Clipping at the first base column keeps a number that starts left of the view from being
  // painted over the name column.
  p.setClipRect(
      QRect(first.left(), first.top(), viewport()->width() - first.left(), first.height()));
  p.setFont(font);
  p.setPen(Qt::black);
  // A number may reach into the next cells, so the numbers go on after all cells are painted;
  // one that starts left of the view still shows its end.
  for (int c = std::max(1, LeftCol() - 3), x = first.left() - (LeftCol() - c) * pitch;
       c < ColCount() && x < viewport()->width(); ++c, x += pitch) {
    // Every tenth position gets a number, divided by ten as the row's title says: with offset 0,
    // column 120 shows 12.
    const int p10 = c + offset;
    if (p10 % 10 != 0) continue;
    const int value = p10 / 10;
    const QString text = QString::number(value);
    // Shifts short numbers towards the middle of the cell: one digit by 4 pixels, two digits by 1,
    // longer ones not at all.
    const int d = value < 10 ? 4 : value < 100 ? 1 : 0;
    const QRect box(x + d, first.top() + 1, metrics.horizontalAdvance(text), metrics.height());
    p.fillRect(box, QColor::fromRgb(RgbOf(kRulerTextBackground)));
    p.drawText(box.left(), box.top() + metrics.ascent(), text);
  }
  p.restore();
}

void TContigGrid::PaintCursorFrame(QPainter& p) {
  // The rectangle is empty when the cursor's column is scrolled out of view, and then no frame is
  // drawn.
  const QRect top = CellRect(Col(), TopRow());
  if (top.isEmpty() || Col() < 1) return;
  const int bottom =
      std::min(viewport()->height(), (DefaultRowHeight() + 1) * (RowCount() - TopRow()));
  const QRect frame(top.left() - 1, 0, top.width() + 2, bottom);
  const QColor light(0x90, 0x90, 0x90), dark(0x80, 0x80, 0x80);
  p.fillRect(frame.left(), frame.top(), frame.width(), 1, light);
  p.fillRect(frame.left(), frame.top(), 1, frame.height(), light);
  p.fillRect(frame.left(), frame.bottom(), frame.width(), 1, dark);
  p.fillRect(frame.right(), frame.top(), 1, frame.height(), dark);
}

// ---------------------------------------------------------------------------------------------
// Mouse, keys and scrolling

void TContigGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  HideHint();
  if (MyEditor->isVisible()) HideEditor();
  const QPoint at = event->position().toPoint();
  const TGridCoord cell = MouseCoord(at.x(), at.y());
  if (cell.X < 0 || cell.Y < 0 || cell.Y == RulerLine || !GetCub(cell.Y)) return;
  const int c = cell.X, r = cell.Y;
  // Qt does not support exceptions leaving an event handler, so whatever the moves below throw is
  // shown as a message here; the other input handlers do the same.
  try {
    if (c == 0) {
      // A click on a name goes to the first base of that line and scrolls it into the middle as
      // far as the grid allows.
      if (event->button() == Qt::LeftButton && FocusCell(LineStart(r), r, false))
        CenterGridOnCursor();
      return;
    }
    if (!CellHasBase(c, r)) return;
    if (event->button() == Qt::RightButton) {
      // A right click inside the selection leaves it alone, so that the menu opened on release
      // applies to all of it; outside, the cursor and selection move to the clicked cell.
      if (!CellIsSelected(c, r)) FocusCell(c, r, false);
      return;
    }
    if (event->button() != Qt::LeftButton) return;
    // A click inside a selection of several cells starts no drag and no new anchor; the FocusCell
    // below only moves the cursor, as SelectCell keeps a selection that contains the target.
    // Otherwise Shift extends from the old anchor, and a plain click sets a new one and starts a
    // drag.
    if (!CellIsSelected(c, r) || SelectionLength() == 1) {
      if (event->modifiers() & Qt::ShiftModifier) {
        SelectTo(c);
      } else {
        FAnchor = c;
        LMB = true;
      }
    }
    FocusCell(c, r, false);
  } catch (const std::exception& e) {
    foundation::ShowError(e.what());
  }
}

void TContigGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const TGridCoord cell = MouseCoord(at.x(), at.y());
  if (cell.X < 0 || cell.Y < 0) return HideHint();
  try {
    if (LMB && (event->buttons() & Qt::LeftButton) && cell.X > 0) SelectTo(cell.X);
  } catch (const std::exception& e) {
    // The drag ends on an error; otherwise each further mouse move would bring up the message
    // again.
    LMB = false;
    foundation::ShowError(e.what());
  }
  // Within the same cell only the hint follows the mouse, so the text is built once per cell
  // entered and the handlers fire once.
  if (cell.X == FCol && cell.Y == FRow) return PlaceHint(at);
  // -1 is set by viewportEvent when the mouse enters, so there is no earlier cell to leave and
  // OnMouseEnter is told instead.
  if (FCol == -1) {
    if (OnMouseEnter) OnMouseEnter(this, -1, -1);
  } else if (OnMouseLeaveCell) {
    OnMouseLeaveCell(this, FCol, FRow);
  }
  FCol = cell.X;
  FRow = cell.Y;
  if (OnMouseEnterCell) OnMouseEnterCell(this, FCol, FRow);
  ShowHintAt(FCol, FRow, at);
}

void TContigGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const TGridCoord cell = MouseCoord(at.x(), at.y());
  const auto trustRow = [this](int row) {
    if (row >= 0 && row < RowCount() && row != RulerLine && GetCub(row)) NotifyTrustState(row);
  };
  // Letting go outside the cells still has to end the drag, or the next move with the left button
  // down would go on selecting.
  if (cell.X < 0 || cell.Y < 0) {
    LMB = false;
    trustRow(Row());
    return;
  }
  if (event->button() == Qt::RightButton) {
    // A right button released during a left-button drag opens no menu.
    if (cell.Y == RulerLine || LMB || !GetCub(cell.Y)) return;
    const QPoint global = event->globalPosition().toPoint();
    if (cell.X == 0 && PopupMenuHeader) {
      FocusCell(Col(), cell.Y, false);
      PopupMenuHeader->popup(global);
    } else if (cell.X > 0 && PopupMenuBody && CellHasBase(cell.X, cell.Y)) {
      // The trust state is reported before the menu opens, so that a handler can set up what it
      // offers.
      NotifyTrustState(cell.Y);
      PopupMenuBody->popup(global);
    }
    InvalidateCol(0);
  } else if (event->button() == Qt::LeftButton) {
    LMB = false;
    trustRow(cell.Y);
  }
}

void TContigGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ShowMyEditor();
}

bool TContigGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Enter) {
    FCol = FRow = -1;
  } else if (event->type() == QEvent::Leave) {
    if (FCol != -1) {
      if (OnMouseLeaveCell) OnMouseLeaveCell(this, FCol, FRow);
      if (OnMouseLeave) OnMouseLeave(this, FCol, FRow);
    }
    HideHint();
  }
  return foundation::TBaseStrGrid::viewportEvent(event);
}

void TContigGrid::KeyDown(QKeyEvent* event) {
  // Holds for a row without a sample too, since LineStart and LineEnd would fail there.
  const bool onRuler = Row() == RulerLine || !GetCub(Row());
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  try {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ShowMyEditor();
    case Qt::Key_Space:
      return ClearBase();
    case Qt::Key_End:
      if (onRuler) return;
      SetCursorPos(LineEnd(Row()));
      return CenterGridOnCursor();
    case Qt::Key_Home:
      if (onRuler) return;
      SetCursorPos(LineStart(Row()));
      return CenterGridOnCursor();
    case Qt::Key_Left:
      if (onRuler) return;
      // The arrow keys step through all base columns of the grid, even beyond the line's own
      // bases, whereas MoveCursorLeft and MoveCursorRight stay on them.
      if (Col() >= 2) SetCursorPos(Col() - 1);
      return CenterGridOnCursor();
    case Qt::Key_Right:
      if (onRuler) return;
      if (Col() < ColCount() - 1) SetCursorPos(Col() + 1);
      return CenterGridOnCursor();
    case Qt::Key_Delete:
      if (onRuler) return;
      // With Shift the whole column goes, without it the bases of the current row only.
      if (event->modifiers() & Qt::ShiftModifier) return DeleteCol(Col());
      return DeleteBases(Row());
    case Qt::Key_C:
      if (ctrl) {
        if (OnCopyEvent) OnCopyEvent(this);
        return;
      }
      // C without Ctrl leaves the switch and is treated like any other key by NavigationKey; the
      // cases above return and never get there.
      break;
    default:
      break;
    }
    NavigationKey(event);
  } catch (const std::exception& e) {
    foundation::ShowError(e.what());
  }
}

void TContigGrid::TopLeftChanged() {
  // The editor stays over its cell only.
  if (MyEditor && MyEditor->isVisible()) HideEditor();
  // When the view scrolls during a drag, the selection grows to the edge it is scrolling towards.
  // Scrolling right to left column 30 with 40 visible columns selects up to 69; scrolling left
  // selects up to the new left column. A negative LeftColPrev means there is no earlier position
  // to compare with.
  if (LMB && LeftColPrev >= 0 && LeftCol() != LeftColPrev && FSelLine >= 0 &&
      FSelLine < RowCount() && GetCub(FSelLine)) {
    try {
      if (LeftCol() > LeftColPrev)
        SelectTo(std::min(LeftCol() + VisibleColCount() - 1, ColCount() - 1));
      else
        SelectTo(LeftCol());
    } catch (const std::exception& e) {
      LMB = false;
      foundation::ShowError(e.what());
    }
  }
  LeftColPrev = LeftCol();
  InvalidateGrid();
  foundation::TBaseStrGrid::TopLeftChanged();
}

void TContigGrid::scrollContentsBy(int dx, int dy) {
  // The base grid moves its scroll bars itself while it scrolls by code; a bar whose value
  // differs from the grid's position was moved by the user.
  const bool userH = horizontalScrollBar()->value() != LeftCol() - FixedCols();
  const bool userV = verticalScrollBar()->value() != TopRow() - FixedRows();
  if (userH && OnScrollH) OnScrollH(horizontalScrollBar()->value());
  if (userV && OnScrollV) OnScrollV(verticalScrollBar()->value());
  foundation::TBaseStrGrid::scrollContentsBy(dx, dy);
  if (!userH || ColCount() < 2) return;
  const int middle = std::clamp(MiddleColumn(), 1, ColCount() - 1);
  // After a scroll by the user the cursor follows to the middle column. With extended selection
  // and linked scrolling only the chromatograms follow, because moving the cursor would drop a
  // selection that does not contain that column.
  if (FExtendedSel && LinkScrolls) {
    if (ChromaSupport) ChromaSupport->UpdateCursor(middle);
  } else if (middle != Col()) {
    SetCursorPos(middle);
  }
}

// ---------------------------------------------------------------------------------------------
// Hint

namespace {

// The first Count characters of a UTF-8 text, never cutting one in two.
std::string Utf8Prefix(const std::string& Text, size_t Count) {
  size_t bytes = 0;
  for (size_t chars = 0; bytes < Text.size() && chars < Count; ++chars) {
    ++bytes;
    // Bytes of the form 10xxxxxx continue a character, so they are taken along with its first
    // byte. One character of "éa" is therefore 2 bytes, and two characters are 3.
    while (bytes < Text.size() && (static_cast<unsigned char>(Text[bytes]) & 0xC0) == 0x80)
      ++bytes;
  }
  return Text.substr(0, bytes);
}

void AddHintLine(std::string& Text, const std::string& Line) {
  if (!Text.empty()) Text += "\r\n";
  Text += " " + Line;
}

} // namespace

// Builds the hint for any cell and returns an empty text where there is nothing to show, which
// ShowHintAt takes as a sign to hide the label. Lines are parted by CR LF, which ShowHintAt turns
// into plain line feeds for the label.
std::string TContigGrid::HintText(int aCol, int aRow) const {
  if (aRow < 0 || aRow >= RowCount() || aCol < 0 || aCol >= ColCount()) return {};
  if (aRow == RulerLine)
    return aCol == 0 ? " Ruler" : " " + std::to_string(aCol + (AsmJob ? AsmJob->RulerOffset() : 0));
  TCub* cube = GetCub(aRow);
  if (!cube) return {};
  if (aCol == 0) {
    if (cube->IsContig) return "[Contig]\r\n" + (AsmJob ? AsmJob->ContigName() : std::string());
    std::string text = "File: " + cube->ShortName() + "\r\n";
    if (!cube->CommentIsEmpty()) text += Utf8Prefix(cube->Comment(), kHintCommentLength) + "\r\n";
    text += cube->Reversed() ? "[Reverse]" : "[Forward]";
    if (cube->IsReference) text += "[Reference]";
    return text;
  }
  if (!CellHasBase(aCol, aRow)) return "File: " + cube->ShortName();
  const int i = aCol - cube->AsmOffset();
  const sequence::RCell5 cell = cube->Cell(i);
  // Gaps and '.' cells end here, since letter, quality and position lines have no meaning for
  // them.
  if (cell.Base == u'-') return "     GAP     ";
  if (cell.Base == u'.') return "No consensus";

  std::string text;
  const bool contig = cube->IsContig;
  const std::string letter = BaseText(cell.Base);
  if (contig) AddHintLine(text, "Contig");
  if (cell.MismStatus == sequence::msMisUnsolved)
    AddHintLine(text, letter + (contig ? " (Mismatch)" : " (Ambiguous base)"));
  else if (cube->HilightIUPACs && cube->CellIsMutant(i))
    AddHintLine(
        text, letter + (contig ? " [SNP]" : " [SNP] Original base: " + BaseText(cell.BaseOrig())));
  else
    AddHintLine(text, letter);
  if (contig && cube->BaseIsStriked(i)) {
    const std::string vector = cube->VectorAtBase(i);
    AddHintLine(text, vector.empty() ? "Trimmed recognition sequence."
                                     : "Trimmed recognition sequence: " + vector);
  } else if (!contig && cell.Vector) {
    AddHintLine(text, "Recognition sequence: " + cube->VectorAtBase(i));
  }
  if (cube->QVExist()) {
    std::string quality = cell.QV < cube->EngTrim1.GoodQVTresh
                              ? "Quality: low (" + std::to_string(cell.QV) + ")"
                              : "Quality: " + std::to_string(cell.QV);
    if (cell.Trimmed) quality += " (untrusted)";
    AddHintLine(text, quality);
  }
  if (contig) {
    // Counts from where the contig starts: with ContigStarts() at 11, base 15 has position 5.
    AddHintLine(text, "Base position: " + std::to_string(i - cube->ContigStarts() + 1));
  } else {
    // Counts the letters up to this base without gaps. For "AC-GT" and base 4 that is 3, shown as
    // "3(4)", the position in the read followed by the position in the gapped line. Without gaps
    // before it a single number is enough.
    int letters = 0;
    for (int b = 1; b <= i; ++b)
      letters += cube->getBase(b) != u'-';
    AddHintLine(text, letters == i
                          ? "Base pos: " + std::to_string(i)
                          : "Base pos: " + std::to_string(letters) + "(" + std::to_string(i) + ")");
    if (cube->IsReference) AddHintLine(text, "[Reference]");
  }
  if (cell.EdtOrig != 0)
    AddHintLine(text, "Base was edited.  Original base: " + BaseText(cell.EdtOrig));
  return text;
}

void TContigGrid::ShowHintAt(int aCol, int aRow, QPoint At) {
  std::string text;
  try {
    text = HintText(aCol, aRow);
  } catch (const std::exception&) {
    text.clear(); // a sample changing under the mouse shows no hint rather than an error
  }
  if (text.empty()) return HideHint();
  QString shown = QString::fromStdString(text + " ");
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  HNT->setText(shown);
  // The order matters: PlaceHint needs the label's new size, which adjustSize sets, and does
  // nothing while the label is hidden.
  HNT->adjustSize();
  HNT->show();
  HNT->raise();
  PlaceHint(At);
}

void TContigGrid::HideHint() { HNT->hide(); }

void TContigGrid::PlaceHint(QPoint At) {
  if (HNT->isHidden()) return;
  const int w = HNT->width(), h = HNT->height();
  const int room = viewport()->width();
  // The hint stands 34 pixels right of the mouse, or left of it when it would pass the edge. In a
  // viewport of 600 a hint 100 wide changes sides beyond x = 466: at 200 it starts at 234, at 500
  // it starts at 366.
  const int left = At.x() > room - w - 34 ? At.x() - w - 34 : At.x() + 34;
  // Outside the contig editor the hint keeps a fixed height just below the first row. In the
  // contig editor it follows 17 pixels below the mouse and is pushed up when it would pass the
  // bottom.
  int top = DefaultRowHeight() + 2;
  if (ViewerType == viContigAsm) {
    top = At.y() + 17;
    if (top + h + 1 >= viewport()->height()) top = viewport()->height() - h - 1;
  }
  HNT->move(left, top);
}

} // namespace dnawelto
