// The contig grid's operations that change the job or read it out: the in-cell base editor,
// base replacement, gaps and columns, deletions, trust marks, bookmarks, moving between
// mismatches and SNPs, search and jump, copying and the exports.
#include "apps/dnawelto/ui/ContigGrid.h"

#include "assembly/AsmJobEx.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/ui/csSystemUi.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"
#include "sequence/CubeStream.h"
#include "sequence/ReadFastaM.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

namespace dnawelto {

using assembly::viContigAsm;
using assembly::viSingleChroma;
using platform::Assert;

namespace {

// Upper case only, because IsValidBase raises a letter before looking it up. The gap counts as a
// base, which is what lets ClearBase go through ReplaceBase.
constexpr std::u16string_view kValidBases = u"-ABCDGHKMNRSTVWY";
constexpr int kClipboardAttempts = 20;
// Quality value given to every gap inserted here, by InsertGap and InsertColumn alike.
constexpr int kGapQV = 5;
// DeleteCol leaves every read at least this many trusted bases.
constexpr int kMinTrustedAfterDeleteCol = 7;
// A read that the job shortens base by base must keep this many bases (it stops below 10).
constexpr int kMinBasesAfterRemoval = 9;

const char* const kZeroLengthWarning = "Cannot delete selected bases as this will result in a "
                                       "zero-length sample. Operation aborted.";
const char* const kTrimTip = "You don't have to manually clean the ends of your samples. The "
                             "program can do it automatically. For details see 'Trimming Engine'.";

// Raises ASCII letters only; any other character comes back unchanged. 32 is the distance between
// the two cases: 'a' (97) becomes 'A' (65).
char16_t UpLetter(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Accepts lower case too but does not convert the caller's letter, so ReplaceBase passes NewBase
// to the job as it was given.
bool IsValidBase(char16_t Letter) {
  return kValidBases.find(UpLetter(Letter)) != std::u16string_view::npos;
}

// Sets the job's viewer type for its lifetime and then puts the old one back.
class TViewerTypeScope {
public:
  // FSaved is filled in the initializer list, before the body overwrites the job's type. The job
  // is held by reference and must outlive the scope.
  TViewerTypeScope(assembly::TAsmJob& Job, assembly::TViewerType Type)
      : FJob(Job), FSaved(Job.ViewerType) {
    Job.ViewerType = Type;
  }
  // Runs on an exception as well, so a failed deletion cannot leave the job in the temporary
  // viewer type.
  ~TViewerTypeScope() { FJob.ViewerType = FSaved; }
  TViewerTypeScope(const TViewerTypeScope&) = delete;
  TViewerTypeScope& operator=(const TViewerTypeScope&) = delete;

private:
  assembly::TAsmJob& FJob;
  assembly::TViewerType FSaved;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// In-cell editor

void TContigGrid::ShowMyEditor() {
  const int row = Row(), col = Col();
  // Column 0 holds the names, so editing starts at column 1. A cell its line does not cover has no
  // base to edit, and the editor stays closed.
  if (row == RulerLine || !GetCub(row) || col < 1 || col >= ColCount() || !CellHasBase(col, row))
    return;
  const QRect cell = CellRect(col, row);
  if (cell.isEmpty()) return;
  // One pixel further left and up than the cell and two pixels wider than a column, so the editor
  // covers the cell's side borders.
  MyEditor->setGeometry(cell.left() - 1, cell.top() - 1, ColWidths(1) + 2, DefaultRowHeight() - 1);
  MyEditor->setText(QString::fromStdString(BaseText(getBase(col, row))));
  MyEditor->show();
  MyEditor->setFocus();
  // With the old letter selected, the typed one replaces it instead of being added to it.
  MyEditor->selectAll();
  // The edited cell is remembered apart from the cursor; EditorKeyUp applies the letter to this
  // cell wherever the cursor is by then.
  EditorAtCol = col;
  EditorAtRow = row;
}

void TContigGrid::HideEditor() {
  // Focus goes back to the grid before the editor is hidden; otherwise Qt would hand it to the
  // next widget in the focus chain.
  setFocus();
  MyEditor->clear();
  MyEditor->hide();
  // -1 means that no cell is being edited. Callers that still need the cell must copy it before
  // this call.
  EditorAtCol = EditorAtRow = -1;
}

// Works from the key code, not from the editor's text, so the letter is upper case whatever Shift
// or Caps Lock say. Escape closes without a change; a key that gives no valid base, such as E or
// an arrow, leaves the editor open.
void TContigGrid::EditorKeyUp(int Key) {
  if (Key == Qt::Key_Escape) return HideEditor();
  if (MyEditor->text().isEmpty()) return;
  char16_t letter = 0;
  if (Key == Qt::Key_Minus)
    letter = u'-';
  else if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
    letter = static_cast<char16_t>(u'A' + (Key - Qt::Key_A));
  if (letter == 0 || !IsValidBase(letter)) return;
  // Copied first because HideEditor resets both to -1, which would fail the assertions in
  // ReplaceBase.
  const int col = EditorAtCol, row = EditorAtRow;
  HideEditor();
  ReplaceBase(col, row, letter);
}

bool TContigGrid::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the release of the key, when the line edit has already handled the press and its text
  // is up to date.
  if (watched == MyEditor && event->type() == QEvent::KeyRelease) {
    try {
      EditorKeyUp(static_cast<QKeyEvent*>(event)->key());
    } catch (const std::exception& e) {
      foundation::ShowError(e.what());
    }
  }
  return foundation::TBaseStrGrid::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Bases, gaps and columns

void TContigGrid::ReplaceBase(int GridCol, int GridLine, char16_t NewBase) {
  // A wrong letter can come from the user and gets a message; a wrong cell is a caller's error and
  // asserts.
  if (!IsValidBase(NewBase)) {
    foundation::ShowInfo(BaseText(NewBase) + " is not a valid base.");
    return;
  }
  Assert(GridCol >= 1, "TContigGrid.ReplaceBase - GridCol: " + std::to_string(GridCol));
  Assert(GridLine >= 0, "TContigGrid.ReplaceBase - GridLine: " + std::to_string(GridLine));
  Assert(GridLine != RulerLine, "TContigGrid.ReplaceBase - the ruler has no bases");
  Assert(AsmJob != nullptr, "TContigGrid.ReplaceBase - no job");
  // Read before the edit, since OnBaseEdited reports the old letter beside the new one.
  const char16_t oldBase = getBase(GridCol, GridLine);
  // The job counts alignment columns from 0, the grid from 1 because its column 0 holds the names:
  // grid column 12 is job column 11.
  const int col = GridCol - 1;
  // An edit on the contig row changes the contig directly; an edit on a read changes the read, and
  // the contig's column is then derived again from the lines.
  if (IsContig(GridLine)) {
    AsmJob->EditContigBase(col, NewBase, sequence::msMisSolved);
    ReloadReference();
    ReLoadContig();
  } else {
    AsmJob->EditBase(col, GridLine, sequence::msMisSolved, NewBase);
    ReLoadCub(GridLine);
    // Replacing a base shifts nothing, so only this one column of the consensus is recomputed.
    if (ViewerType == viContigAsm && AsmJob->ContigExists()) {
      AsmJob->ConsensPostEdit(col);
      ReloadReference();
      ReLoadContig();
    }
  }
  // Called after the reloads, so a listener finds the grid up to date. It gets grid columns, not
  // job columns.
  if (OnBaseEdited) OnBaseEdited(GridCol, GridLine, oldBase, NewBase);
}

// Puts a gap in place of the base instead of removing it, so the rest of the line keeps its
// columns. The cursor then steps right, ready to clear the next base.
void TContigGrid::ClearBase() {
  if (Row() == RulerLine || !GetCub(Row()) || !CellHasBase()) return;
  ReplaceBase(Col(), Row(), u'-');
  MoveCursorRight();
}

// Inserts at the cursor column, whichever line is passed. The sample is changed directly, not
// through the job, so the consensus has to be brought up to date here.
void TContigGrid::InsertGap(int iLinia) {
  Assert(iLinia != RulerLine, "TContigGrid.InsertGap - the ruler has no bases");
  TCub* cube = GetCub(iLinia);
  if (!cube || !CellHasBase(Col(), iLinia)) return;
  // A base's index counts from 1 and is its column less the line's offset: with offset 10 and the
  // cursor on column 15 the index is 5.
  cube->InsertBase(u'-', kGapQV, Col() - cube->AsmOffset());
  // Recomputed from the cursor column on, not just in it, because the line's later bases have all
  // moved by one column.
  if (ViewerType == viContigAsm && AsmJob && AsmJob->ContigExists()) AsmJob->ConsensFrom(Col() - 1);
  ReloadReference();
  ReLoadCub(iLinia);
  ReLoadContig();
}

void TContigGrid::InsertColumn() {
  const int cursor = Col();
  // On the first base column nothing is inserted, but the cursor still moves right.
  if (cursor > 1) {
    if (ViewerType == viContigAsm) {
      // The rows above the ruler are the input lines. The contig below it gets no gap of its own;
      // it is recomputed once after the loop.
      for (int r = 0; r < RulerLine; ++r) {
        TCub* cube = GetCub(r);
        if (!cube) continue;
        // A line covering the cursor column gets a gap; a line starting further right moves by one
        // column, for instance from offset 25 to 26; a line ending before the cursor stays as it
        // is. Together this keeps the lines aligned with each other.
        if (CellHasBase(cursor, r)) {
          cube->InsertBase(u'-', kGapQV, cursor - cube->AsmOffset());
          ReLoadCub(r);
        } else if (LineStart(r) > cursor) {
          cube->SetAsmOffset(cube->AsmOffset() + 1);
          ReLoadCub(r);
        }
      }
      if (AsmJob && AsmJob->ContigExists()) AsmJob->ConsensFrom(cursor - 1);
      ReloadReference();
      ReLoadContig();
    } else {
      // Outside the contig editor only the sample on row 0 gets the gap.
      InsertGap(0);
    }
  }
  MoveCursorRight();
}

// Nothing here remembers which tips were shown: each call reaches the listener, if there is one.
void TContigGrid::TutorialOnce(const std::string& Text) {
  if (OnTutorialMsg) OnTutorialMsg(this, Text);
}

void TContigGrid::DeleteBases(int iLinia) {
  // The columns deleted are those of the selection, while the test for a base looks at the cursor
  // column of this line.
  Assert(iLinia != RulerLine, "TContigGrid.DeleteBases - the ruler has no bases");
  Assert(iLinia >= 0 && GetCub(iLinia) != nullptr, "TContigGrid.DeleteBases - no sample");
  Assert(AsmJob != nullptr, "TContigGrid.DeleteBases - no job");
  if (!CellHasBase(Col(), iLinia)) {
    foundation::ShowInfo("Cannot delete base. No base at this position.");
    return;
  }
  // The loop stops at the first base that qualifies, so one deletion gives the tip at most once.
  // The tip does not stop the deletion.
  if (ExistSelection())
    for (int c = FSelStart; c <= FSelEnd; ++c)
      if (CellHasBase(c, iLinia) && getBaseGr(c, iLinia)) {
        TutorialOnce(kTrimTip);
        break;
      }
  // Nothing has changed yet at this point, so a refusal leaves the job and the selection as they
  // were. A result of 6 goes on, 5 does not.
  if (RemainingBases(iLinia) <= 5) {
    foundation::ShowWarning(kZeroLengthWarning);
    return;
  }
  const bool contig = IsContig(iLinia);
  const int newCursor = contig ? FSelEnd + 1 : FSelStart;
  // The range is copied before UnifySelection, which works on the same selection fields.
  const int first = FSelStart, last = FSelEnd;
  UnifySelection();
  AsmJob->DeleteBases(first - 1, last - 1, contig ? iLinia - 1 : iLinia);
  ReLoadCub(iLinia);
  ReloadReference();
  ReLoadContig();
  // The line may now end before the wanted column. Cropping columns 80 to 100 off a read that
  // ended at 100 leaves its end at 79, and the cursor goes there.
  SetCursorPos(std::min({newCursor, LineEnd(iLinia), ColCount() - 1}));
  UnifySelection();
  UpdateChromaCursor();
  // Comes after the reloads, as it judges emptiness by the columns the lines cover now.
  RemoveEmptyColumns();
}

void TContigGrid::CropLeft() {
  // The anchor is put on the cursor before the selection is extended. DeleteBases then applies its
  // own checks and may still refuse, in which case the new selection stays.
  FAnchor = Col();
  SelectToLeft();
  DeleteBases(Row());
}

void TContigGrid::CropRight() {
  FAnchor = Col();
  SelectToRight();
  DeleteBases(Row());
}

// Changes nothing, so DeleteCol can ask about all lines before it touches the first.
bool TContigGrid::ColumnsCanGo(int First, int Last) const {
  for (int r = 0; r < RulerLine; ++r) {
    const TCub* cube = GetCub(r);
    if (!cube) continue;
    // Length of the overlap of two inclusive ranges: columns 10 to 14 against a line on 12 to 40
    // give 14 - 12 + 1 = 3. Zero or less means the line has no bases there and cannot block the
    // deletion.
    const int covered = std::min(Last, LineEnd(r)) - std::max(First, LineStart(r)) + 1;
    if (covered <= 0) continue;
    if (RemainingBases(r) < kMinTrustedAfterDeleteCol) return false;
    // Counts all bases of the line, trusted or not: a read of 12 can lose 3 and keep 9, but not 4.
    if (cube->NoOfBases() - covered < kMinBasesAfterRemoval) return false;
  }
  return true;
}

// Every input line loses the selected columns, or none does: a line skipped while the others
// lose the columns would stand shifted against them.
void TContigGrid::DeleteCol(int) {
  Assert(AsmJob != nullptr, "TContigGrid.DeleteCol - no job");
  // Ordered here, so the rest can rely on first not being greater than last. The column passed by
  // the caller is ignored.
  const int first = std::min(FSelStart, FSelEnd), last = std::max(FSelStart, FSelEnd);
  const int length = last - first + 1;
  if (!ColumnsCanGo(first, last)) {
    foundation::ShowWarning(kZeroLengthWarning);
    return;
  }
  // Lines right of the columns move left by their width.
  for (int r = 0; r < RulerLine; ++r)
    if (TCub* cube = GetCub(r); cube && LineStart(r) > last)
      cube->SetAsmOffset(cube->AsmOffset() - length);
  {
    // The job recomputes the consensus to the contig's end after each deletion in the contig
    // editor; one recomputation after all of them gives the same contig.
    TViewerTypeScope oneConsensus(*AsmJob, viSingleChroma);
    DeleteColumnsOfEachLine(first, last);
  }
  // Runs after the scope above has closed, so the job has its own viewer type back. The grid's
  // ViewerType was not touched and still tells which editor this is.
  if (AsmJob->ContigExists() && ViewerType == viContigAsm) AsmJob->ConsensFrom(first - 1);
  ReLoadCubes();
  InvalidateRow(RulerLine);
  RemoveEmptyColumns();
  // RemoveEmptyColumns may have shortened the grid: if columns 96 to 100 were the last ones,
  // column 95 is now the last and takes the cursor.
  SetCursorPos(std::clamp(first, 1, ColCount() - 1));
  UnifySelection();
}

void TContigGrid::DeleteColumnsOfEachLine(int First, int Last) {
  for (int r = RulerLine - 1; r >= 0; --r) {
    TCub* cube = GetCub(r);
    if (!cube) continue;
    // The start is taken before the deletion, as the offset correction below needs the old one.
    // With columns 10 to 14 and a line starting at 12, columns 12 to 14 go and the offset drops by
    // 2, so the line starts at 10.
    const int start = LineStart(r), from = std::max(First, start), to = std::min(Last, LineEnd(r));
    if (from > to) continue;
    AsmJob->DeleteBases(from - 1, to - 1, r);
    // A line that began inside the columns now begins where they began.
    if (start > First) cube->SetAsmOffset(cube->AsmOffset() - (start - First));
  }
}

// The contig row counts too: a column with a base only in the contig is not empty.
bool TContigGrid::ColumnIsEmpty(int aColumn) const {
  for (int r = 0; r < RowCount(); ++r)
    if (r != RulerLine && GetCub(r) && CellHasBase(aColumn, r)) return false;
  return true;
}

// Trims only the empty columns at the right end; empty ones between or before the lines stay.
void TContigGrid::RemoveEmptyColumns() {
  int last = ColCount() - 1;
  while (last >= 1 && ColumnIsEmpty(last))
    --last;
  if (last + 1 >= ColCount()) return;
  // Two columns are the least that is kept: the names and one base column, so that column 1 exists
  // for the cursor.
  SetColCount(std::max(last + 1, 2));
  // The selection and the anchor must not point past the new last column.
  FSelStart = std::min(FSelStart, ColCount() - 1);
  FSelEnd = std::min(FSelEnd, ColCount() - 1);
  FAnchor = std::min(FAnchor, ColCount() - 1);
}

// ---------------------------------------------------------------------------------------------
// Trust, bookmarks, mismatch marks

void TContigGrid::ChangeTrust(assembly::TTrustType TrustType) {
  const bool trusted = TrustType == assembly::trTrusted;
  const TSelPlacement p = SelectionPlacement();
  if (p == slNone || (p == slBoth && !trusted)) return;
  // A lone gap is not used to set the border of the trusted range.
  if (SelectionLength() == 1 && getBase(FSelStart, FSelLine) == u'-') return;
  int border;
  // The border is the outermost base that stays trusted. At the left end, with columns 30 to 35
  // selected, trusting gives 30 and untrusting gives 36; at the right end, with 80 to 85, they
  // give 85 and 79.
  if (p == slLeft)
    border = trusted ? FSelStart : FSelEnd + 1;
  else
    border = trusted ? FSelEnd : FSelStart - 1;
  const int b = GridCell2BasePos(border, FSelLine);
  TCub& cube = SampleOf(FSelLine, "TContigGrid.ChangeTrust");
  // The new border must lie at least 5 positions from the opposite one: with the last good base at
  // 105, a start of 100 is accepted and 101 is refused.
  const bool tooFew = p == slLeft ? cube.LastGoodBase() - b < 5 : b - cube.GoodQVStart() < 5;
  if (tooFew) {
    foundation::ShowInfo(
        "You cannot mark all bases as untrusted. This will result in a null lenght sample.");
    return;
  }
  if (p == slLeft)
    cube.SetGoodQVStart(b);
  else
    cube.SetLastGoodBase(b);
  // Trust marks shift no bases, so only the selected columns of the consensus are recomputed.
  if (ViewerType == viContigAsm && AsmJob && AsmJob->ContigExists())
    AsmJob->ConsensFrom(FSelStart - 1, FSelEnd - 1);
  ReloadReference();
  ReLoadCub(FSelLine);
  ReLoadContig();
  // After trusting at one end the cursor moves outwards, past the bases just gained; after
  // untrusting it moves inwards, towards those still trusted. Repeating the command thus carries
  // on in the same direction.
  const bool right = p == slRight ? trusted : !trusted;
  if (right)
    MoveCursorRightOfSelection();
  else
    MoveCursorLeftOfSelection();
  NotifyTrustState(Row());
}

void TContigGrid::BookmarkSet() {
  // Columns of the selection that the row does not cover are skipped.
  for (int c = FSelStart; c <= FSelEnd; ++c)
    if (CellHasBase(c, Row())) setBook(c, Row(), true);
  MoveCursorRightOfSelection();
  ReLoadCub(Row());
}

void TContigGrid::BookmarkClear() {
  for (int c = FSelStart; c <= FSelEnd; ++c)
    if (CellHasBase(c, Row())) setBook(c, Row(), false);
  MoveCursorRightOfSelection();
  ReLoadCub(Row());
}

// Resets solved and unsolved marks alike, on every row with a sample, the contig included. No base
// changes, and NextError finds nothing to stop at in the contig editor afterwards.
void TContigGrid::ClearAllErrorStatus() {
  for (TCub* cube : FRows)
    if (cube)
      for (int i = 1; i <= cube->NoOfBases(); ++i)
        cube->setMismatch(i, sequence::msNormal);
  if (!Updating()) InvalidateGrid();
}

// ---------------------------------------------------------------------------------------------
// Navigation

namespace {

// A solved mismatch still counts as marked, so the navigation stops there as well. A missing
// sample or a column outside its bases gives false, which lets callers scan the whole grid width.
bool MarkedAt(const sequence::TCubeObj* Cube, int Col) {
  if (!Cube) return false;
  const int i = Col - Cube->AsmOffset();
  return i >= 1 && i <= Cube->NoOfBases() && Cube->getMismatch(i) != sequence::msNormal;
}

bool LowQualityAt(const sequence::TCubeObj* Cube, int Col) {
  if (!Cube) return false;
  const int i = Col - Cube->AsmOffset();
  return i >= 1 && i <= Cube->NoOfBases() && Cube->CellHasLowQV(i);
}

} // namespace

// Returns the column it moved to, or -1 with the cursor left where it was. The contig editor looks
// for mismatch marks, the other viewers for low-quality bases on row 0.
int TContigGrid::NextError(bool CorrectError) {
  const int cursor = CursorPos();
  Assert(cursor > 0 && cursor < ColCount(),
         "TContigGrid.NextError - CursorPos:" + std::to_string(cursor));
  if (ViewerType == viContigAsm) {
    const int contigRow = RowCount() - 1;
    const TCub* contig = IsContig(contigRow) ? GetCub(contigRow) : nullptr;
    if (!contig || !AsmJob) return -1;
    // The reference, where there is one, is on row 0.
    const bool ref = AsmJob->RefExists() && RulerLine != 0 && GetCub(0);
    // Only an unsolved mark becomes solved; contig and reference are tested separately, as either
    // may be the one marked. This happens before the search, so it takes effect even if no further
    // mismatch follows.
    if (CorrectError) {
      if (CellHasBase(cursor, contigRow) &&
          getMismatch(cursor, contigRow) == sequence::msMisUnsolved)
        AsmJob->SetMismatch(cursor - 1, sequence::msMisSolved);
      if (ref && CellHasBase(cursor, 0) && getMismatch(cursor, 0) == sequence::msMisUnsolved)
        AsmJob->SetMismatchRef(cursor - 1, sequence::msMisSolved);
      InvalidateCol(cursor);
    }
    for (int c = cursor + 1; c < ColCount(); ++c)
      if (MarkedAt(contig, c) || (ref && MarkedAt(GetCub(0), c))) {
        SetCursorPos(c);
        CenterGridOnCursor();
        return c;
      }
    return -1;
  }
  for (int c = cursor + 1; c < ColCount(); ++c)
    if (LowQualityAt(GetCub(0), c)) {
      FocusCell(c, 0, false);
      CenterGridOnCursor();
      return c;
    }
  return -1;
}

// Walks left over a single row, the last one in the contig editor and row 0 otherwise, and moves
// the focus to that row.
int TContigGrid::PrevError() {
  const int cursor = CursorPos();
  Assert(cursor > 0 && cursor < ColCount(),
         "TContigGrid.PrevError - CursorPos:" + std::to_string(cursor));
  const bool contigEditor = ViewerType == viContigAsm;
  const int row = contigEditor ? RowCount() - 1 : 0;
  const TCub* cube = row != RulerLine ? GetCub(row) : nullptr;
  for (int c = cursor - 1; c >= 1; --c)
    if (contigEditor ? MarkedAt(cube, c) : LowQualityAt(cube, c)) {
      FocusCell(c, row, false);
      CenterGridOnCursor();
      return c;
    }
  return -1;
}

int TContigGrid::FindNextMut() { return FindMut(+1, "TContigGrid.FindNextMut. CursorPos: "); }

int TContigGrid::FindPrevMut() { return FindMut(-1, "TContigGrid.FindPrevMut. CursorPos: "); }

// Walks the columns from the one beside the cursor in Step's direction to the first column where
// any line's base is a mutant, and puts the cursor there.
int TContigGrid::FindMut(int Step, const std::string& AssertText) {
  // Both bounds are tested on each step, so one loop serves both directions. Within a column the
  // topmost mutant line gets the focus.
  const int cursor = CursorPos();
  Assert(cursor > 0 && cursor < ColCount(), AssertText + std::to_string(cursor));
  for (int c = cursor + Step; c >= 1 && c < ColCount(); c += Step)
    for (int r = 0; r < RowCount(); ++r)
      if (r != RulerLine && GetCub(r) && CellHasBase(c, r) && getIsMutant(c, r)) {
        FocusCell(c, r, false);
        CenterGridOnCursor();
        return c;
      }
  return -1;
}

bool TContigGrid::JumpTo(int BasePos, int Linia) {
  Assert(Linia >= 0 && Linia < RowCount(), "TContigGrid.JumpTo - line: " + std::to_string(Linia));
  TCub* cube = GetCub(Linia);
  // A position the line does not have is an ordinary answer of false, and the cursor stays.
  if (!cube || BasePos < 1 || BasePos > cube->NoOfBases()) return false;
  // A position in the contig counts from where the contig starts: with a start of 8, position 3 is
  // column 10. In other samples it counts from the offset, so offset 8 gives column 11.
  const int column =
      cube->IsContig ? BasePos + cube->ContigStarts() - 1 : BasePos + cube->AsmOffset();
  Assert(column >= LineStart(Linia) && column <= LineEnd(Linia),
         "Invalid jump pos: " + std::to_string(column));
  SetCursorPos(column);
  CenterGridOnCursor();
  return true;
}

int TContigGrid::Search(const std::string& SearchStr, int SearchOnRow, int GridOffset) {
  Assert(SearchOnRow >= 0 && SearchOnRow < RowCount() && SearchOnRow != RulerLine &&
             GetCub(SearchOnRow),
         "TContigGrid.Search - invalid line: " + std::to_string(SearchOnRow));
  TCub* cube = GetCub(SearchOnRow);
  // A starting column left of the line may give no valid index, so the search begins at the first
  // base at the earliest.
  const int start = std::max(1, GridCell2BasePosEx(GridOffset, SearchOnRow));
  const int found = cube->Search(SearchStr, start);
  // A failed search hands back the sample's own result and leaves the cursor and selection alone.
  if (found <= 0) return found;
  const int s = found + cube->AsmOffset();
  const int length = static_cast<int>(SearchStr.size());
  // The cursor goes just behind the match: base 21 at offset 10 with 4 letters selects columns 31
  // to 34 and puts the cursor on 35, or on the last column if the grid ends sooner.
  int cursor = s + length;
  if (cursor >= ColCount()) cursor = ColCount() - 1;
  SetCursorPos(cursor);
  CenterGridOnCursor();
  // Set after the cursor move, so that the match is what ends up selected.
  Select(SearchOnRow, s, s + length - 1);
  return s;
}

void TContigGrid::SetRulerOffset(int iOffset) {
  if (AsmJob) AsmJob->SetRulerOffset(iOffset);
  InvalidateRow(RulerLine);
}

// ---------------------------------------------------------------------------------------------
// Copying and exports

void TContigGrid::CopyContigToClipboard() {
  TCub* contig = AsmJob && AsmJob->ContigExists() ? AsmJob->Contig() : nullptr;
  if (contig) foundation::SetClipboardText(contig->ContigBases(), kClipboardAttempts);
}

void TContigGrid::CopySelectedToClipboard(bool IgnoreGaps) {
  std::u16string letters;
  for (int c = FSelStart; c <= FSelEnd; ++c) {
    // Columns without a base add nothing, not even a blank; the copied text can be shorter than
    // the selection.
    if (c < 1 || c >= ColCount() || !CellHasBase(c, FSelLine)) continue;
    const char16_t base = getBase(c, FSelLine);
    if (!(IgnoreGaps && base == u'-')) letters += base;
  }
  foundation::SetClipboardText(BaseText(letters), kClipboardAttempts);
}

std::string TContigGrid::AlignmentText() const {
  std::string text = "Project name: " + (AsmJob ? AsmJob->ProjName : std::string()) + "\r\n";
  text += "IMPORTANT!  You need use a monospaced font (such as Courier or Lucinda) when you view "
          "this alignment, else the alignment will not be displayed correctly.\r\n";
  text += "\r\n\r\n";
  for (int r = 0; r < RowCount(); ++r) {
    TCub* cube = r == RulerLine ? nullptr : GetCub(r);
    if (!cube) continue;
    // Each line starts as blanks over the full grid width, so all have the same length and equal
    // columns stand below each other.
    std::u16string line(static_cast<size_t>(std::max(0, ColCount() - 1)), u' ');
    for (int i = 1; i <= cube->NoOfBases(); ++i) {
      // Base 1 of a line with offset 3 is column 4 and goes to index 3, behind three blanks. Bases
      // outside the grid's columns are left out.
      const int c = cube->AsmOffset() + i;
      if (c < 1 || c >= ColCount()) continue;
      const char16_t base = cube->getBase(i);
      line[static_cast<size_t>(c - 1)] = base == u'.' ? u' ' : base;
    }
    text += BaseText(line) + "\r\n";
  }
  return text;
}

void TContigGrid::ExportAlignment(const std::string& FileName) {
  foundation::StringToFileA(FileName, AlignmentText(), true);
}

void TContigGrid::ExportAllAsMultiFasta(const std::string& FileName) {
  // Declared before the FASTA object, which is given its address, so that it is destroyed after
  // it.
  foundation::TRamLog log;
  sequence::TMultiFasta fasta(&log);
  for (int r = 0; r < RowCount(); ++r)
    if (TCub* cube = IsInputLine(r) ? GetCub(r) : nullptr)
      fasta.Add(cube->FileName(), cube->Bases(), cube->Comment());
  // The contig is taken from the job rather than from a row, and is written after all input lines.
  if (AsmJob && AsmJob->ContigExists()) {
    TCub* contig = AsmJob->Contig();
    std::string bases = contig->Bases();
    // Dots are dropped from this copy only; the contig itself keeps them.
    std::erase(bases, '.');
    fasta.Add(contig->IsContig ? AsmJob->ContigName() : contig->FileName(), bases,
              contig->Comment());
  }
  fasta.SaveToFile(FileName);
}

// One file per input line, named after the line's screen name. Two lines of the same screen name
// (one name in two folders, or "x.ab1" beside "x.scf") would write one file over the other, and a
// line exported into its own folder would replace its input file: such names get " (2)",
// " (3)", ... as the job does for set-aside files.
std::vector<std::string> TContigGrid::ExportAll(const std::string& Folder) {
  namespace fs = std::filesystem;
  const fs::path folder = foundation::TrailPathDelimiter(Folder);
  // Names are compared with their case folded, since on some file systems "Read.scf" and
  // "read.scf" are the same file.
  std::set<std::string> taken;
  std::set<fs::path> inputs;
  std::error_code ec;
  // Canonical paths make two spellings of one file compare equal. The error code overload reports
  // a failure without throwing.
  for (TCub* cube : FRows)
    if (cube) inputs.insert(fs::weakly_canonical(cube->FileName(), ec));
  std::vector<std::string> written;
  for (int r = 0; r < RowCount(); ++r) {
    TCub* cube = IsInputLine(r) ? GetCub(r) : nullptr;
    if (!cube) continue;
    // Samples with trace data go out as SCF, which can hold it; the others as FASTA.
    const bool traces = cube->NoOfSamples() > 0;
    const std::string ext = traces ? ".scf" : ".fasta";
    const std::string name = foundation::SanitizeFileName(cube->ScreenName());
    fs::path target;
    // The finished file name is tested, after cleaning and with its extension, so names that only
    // become equal by cleaning are told apart too: "r1.scf", then "r1 (2).scf". Other files
    // already in the folder are not looked at.
    for (int n = 1;; ++n) {
      const std::string candidate = n == 1 ? name : name + " (" + std::to_string(n) + ")";
      target = foundation::SafeChildPath(folder, candidate + ext);
      if (!taken.contains(platform::FoldCase(target.filename().string())) &&
          !inputs.contains(fs::weakly_canonical(target, ec)))
        break;
    }
    taken.insert(platform::FoldCase(target.filename().string()));
    if (traces) {
      cube->ExportToSCF(target.string(), false);
    } else {
      // The call needs somewhere to put this count; it is not used here.
      int basesLeft = 0;
      cube->ExportAsSecv(target.string(), false, basesLeft);
    }
    written.push_back(target.string());
  }
  return written;
}

} // namespace dnawelto
