#pragma once
// The alignment view of an assembly job: one row per line of the job (reads, the optional
// reference, a ruler and the contig), one column per alignment column. Every cell is painted
// from the colours its sample has computed; the grid keeps a column cursor and a one-row
// selection, shows a floating hint for the cell under the mouse, keeps the chromatogram host on
// the cursor column and tells its owner through events what changed. It never owns the samples:
// every change goes through the job (or the sample itself), after which the rows are reloaded.
// Columns a line does not cover cost nothing: the grid stores only its rows' samples.
#include "apps/dnawelto/ui/ContigCellImages.h"

#include "assembly/AsmJobTypes.h"
#include "foundation/cGraphUtil.h"
#include "foundation/ui/cvStringGridBaseUi.h"
#include "sequence/CubeBase.h"

#include <QImage>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;

namespace assembly {
class TAsmJob;
}
namespace sequence {
class TCubeObj;
class TCubeStream;
} // namespace sequence

namespace dnawelto {

class TChromaDisplay;
class TChromaSupport;

// A base letter (or letters) as UTF-8 text.
std::string BaseText(char16_t Letter);
std::string BaseText(std::u16string_view Letters);

// The selection against the trusted range (or the bases) of its row.
enum TSelPlacement { slLeft, slRight, slBoth, slNone };

class TContigGrid : public foundation::TBaseStrGrid {
  Q_OBJECT
public:
  using TCub = sequence::TCubeStream;
  using TCellEvent = std::function<void(TContigGrid* Sender, int Col, int Row)>;

  explicit TContigGrid(QWidget* AOwner = nullptr);
  ~TContigGrid() override;

  // ---- State set by the owner ----
  assembly::TAsmJob* AsmJob = nullptr; // not owned
  assembly::TViewerType ViewerType = assembly::viContigAsm;
  TChromaSupport* ChromaSupport = nullptr; // not owned
  QMenu* PopupMenuBody = nullptr;          // shown on a right click on a base
  QMenu* PopupMenuHeader = nullptr;        // shown on a right click on a name
  // Set by the settings window; the ruler marks the columns of unsolved contig mismatches
  // with it.
  foundation::TColor ColorErrorB = 0xAAAAF2;
  foundation::TColor ColorSelectedB = 0x008000; // top colour of the selection gradient
  bool RunningHome = false;
  bool CanUpdateChroma = true; // cursor moves are passed to the chromatogram host
  bool LinkScrolls = true;     // grid and chromatograms scroll together

  // ---- State kept by the grid ----
  int RulerLine = -1;
  int ContigLine = -1;
  int OldColumn = 1;
  int OldRow = 0;
  bool LMB = false; // a left-button drag selection is in progress
  int LeftColPrev = -1;
  int EditorAtCol = -1;
  int EditorAtRow = -1;

  // ---- Switches (copied into the samples) ----
  bool HighlightLowQV() const { return FHighlightLowQV; }
  void SetHighlightLowQV(bool Value);
  bool HilightMismat() const { return FHilightMismat; }
  void SetHilightMismat(bool Value);
  bool HilightIUPACs() const { return FHilightIUPACs; }
  void SetHilightIUPACs(bool Value);
  bool RainbowBkg() const { return FRainbowBkg; }
  void SetRainbowBkg(bool Value);
  bool ShowOrigBases() const { return FShowOrigBases; }
  void SetShowOrigBases(bool Value);
  bool ExtendedSel() const { return FExtendedSel; }
  void SetExtendedSel(bool Value) { FExtendedSel = Value; }
  int FirstCellSize() const { return FFirstCellSize; }
  void SetFirstCellSize(int Value);
  const std::string& Resource3DPath() const { return FResource3DPath; }
  void SetResource3DPath(const std::string& Path);
  int Bottom() const { return GetBottom(); }
  int GetBottom() const;

  // ---- Filling and reloading ----
  // The owner's protocol in one call: ResetGrid, the row count of the viewer mode, the ruler and
  // every job line on its row (the contig on the last one).
  void ShowJobLines();
  void ResetGrid();
  void SetRowCount(int Value);
  void SetColCount(int Value);
  void PutRulerLine();
  void AssignCub(TCub* Cube, int OnRow);
  void AddExtraColumns(const TCub& Cube);
  void ReLoadCub(int Line);
  void ReLoadCub(const TCub* Cube);
  void ReLoadCubes();
  void ReLoadContig();
  void ReloadReference();
  void RecomputeColorAllCubes();
  void RefreshGrid();

  // ---- Lines and cells ----
  int GridLine2AsmLine(int Row) const;
  TCub* GetCub(int aLine) const;
  bool IsContig(int LineNr) const;
  bool IsInputLine(int Lin) const;
  TCub* GetActiveCub() const;
  TCub* ActiveCub() const { return GetActiveCub(); }
  void SetActiveCub(TCub* t);
  int LineStart(int LineNr) const;
  int LineEnd(int LineNr) const;
  int LineGoodQvStart(int LineNr) const;
  int LineGoodQvEnd(int LineNr) const;
  bool CellHasBase(int Col, int Linia) const;
  bool CellHasBase() const { return CellHasBase(Col(), Row()); }
  int GridCell2BasePosEx(int GridColumn, int GridRow) const;
  int GridCell2BasePos(int GridColumn, int GridRow) const;
  char16_t getBase(int GridCol, int GridRow) const;
  void setBase(int GridCol, int GridRow, char16_t Value);
  int getQV(int GridCol, int GridRow) const;
  void setQV(int GridCol, int GridRow, int Value);
  bool getBook(int GridCol, int GridRow) const;
  void setBook(int GridCol, int GridRow, bool Value);
  bool getBaseGr(int GridCol, int GridRow) const;
  char16_t getOrigBase(int GridCol, int GridRow) const;
  char16_t getBaseOrig(int GridCol, int GridRow) const;
  bool getIsMutant(int GridCol, int GridRow) const;
  sequence::TMismStat getMismatch(int GridCol, int GridRow) const;
  TChromaDisplay* ChromaOfLine(int ARow) const;

  // ---- Cursor and selection ----
  int CursorPos() const;
  void SetCursorPos(int Value);
  // The same move, without moving the chromatograms (they moved the cursor).
  void CursorPosNoUpdate(int NewColumn);
  bool FixCursor();
  void MoveCursorLeft();
  void MoveCursorRight();
  bool MoveCursorUp();
  bool MoveCursorDown();
  void MoveCursorLeftOfSelection();
  void MoveCursorRightOfSelection();
  void Select(int Line, int iSelStart, int iSelEnd);
  void ResetSelection(int aCol, int aRow);
  void UnifySelection();
  void SelectToRight();
  void SelectToLeft();
  void SelectTo(int CurrentCol);
  bool CellIsSelected(int cl, int rw) const;
  bool ExistSelection() const;
  int SelectionLength() const;
  TSelPlacement SelectionPlacement() const;
  TSelPlacement SelectionGridPlacement() const;
  int RemainingBases(int iLinia) const;
  int SelStart() const { return FSelStart; }
  int SelEnd() const { return FSelEnd; }
  int SelLine() const { return FSelLine; }
  int Anchor() const { return FAnchor; }
  void ActiveLineChanged(int NewLine);
  void SimulateClick();
  void SimulateClickMiddle();
  void NotifyTrustState(int Linia);

  // ---- View ----
  int VisibleColsNoHrd() const;
  int VisibleColsNoHrdHalf() const;
  double CellsInHeader() const;
  int MiddleColumn() const;
  void CenterGridOnCursor();
  int WantedHeight() const;
  void SetProportionalScroll();
  void SetProportionalScroll2();
  // The text of the hint for a cell (CR LF between lines), as the hint shows it less its
  // trailing blank; empty for a cell outside the grid.
  std::string HintText(int aCol, int aRow) const;
  // The floating hint label (hidden unless the mouse rests on a cell).
  QLabel* HintLabel() const { return HNT; }
  // A read's name as its header cell shows it in Width pixels: cut in the middle, so that the
  // start and the end (the read's direction, as in "_F" and "_R") both stay visible.
  static QString FittedName(const QString& Name, const QFont& Font, int Width);
  QLineEdit* Editor() const { return MyEditor; }

  // ---- Editing, navigation and export ----
  void ShowMyEditor();
  void HideEditor();
  void EditorKeyUp(int Key);
  void ReplaceBase(int GridCol, int GridLine, char16_t NewBase);
  void ClearBase();
  void InsertGap(int iLinia);
  void InsertColumn();
  void DeleteBases(int iLinia);
  // Removes the selection's columns from every input line, or from none (aColumn unused).
  void DeleteCol(int aColumn) override;
  void CropLeft();
  void CropRight();
  bool ColumnIsEmpty(int aColumn) const;
  void RemoveEmptyColumns();
  void ChangeTrust(assembly::TTrustType TrustType);
  void BookmarkSet();
  void BookmarkClear();
  void ClearAllErrorStatus();
  int NextError(bool CorrectError);
  int PrevError();
  int FindNextMut();
  int FindPrevMut();
  bool JumpTo(int BasePos, int Linia);
  int Search(const std::string& SearchStr, int SearchOnRow, int GridOffset);
  void SetRulerOffset(int iOffset);
  void CopyContigToClipboard();
  void CopySelectedToClipboard(bool IgnoreGaps);
  // The alignment as ExportAlignment writes it (CR LF line ends).
  std::string AlignmentText() const;
  void ExportAlignment(const std::string& FileName);
  void ExportAllAsMultiFasta(const std::string& FileName);
  // Returns the files written, in line order.
  std::vector<std::string> ExportAll(const std::string& Folder);

  // ---- Events (all optional) ----
  std::function<void(TContigGrid* Sender, int OldPos, int CurrentPos)> OnCurPosChanged;
  std::function<void(TContigGrid* Sender, int CurRow, TChromaDisplay* Chroma)> OnActivCromChng;
  std::function<void(TContigGrid* Sender, int CurRow, TCub* Cub)> OnActivLineChng;
  std::function<void(TContigGrid* Sender, bool CanSetTrust, bool CanSetUntrust)> OnTrustChanged;
  TCellEvent OnMouseEnterCell;
  TCellEvent OnMouseLeaveCell;
  TCellEvent OnMouseEnter;
  TCellEvent OnMouseLeave;
  std::function<void(int EditorAtCol, int EditorAtRow, char16_t OldBase, char16_t NewBase)>
      OnBaseEdited;
  std::function<void(int OldColCount, int OldRowCount)> OnSizeChanged;
  std::function<void(TContigGrid* Sender, const std::string& TutorialMsg)> OnTutorialMsg;
  std::function<void(TContigGrid* Sender)> OnCopyEvent;
  // Before a scroll of the user is handled, with the scroll bar's new value.
  std::function<void(int Value)> OnScrollV;
  std::function<void(int Value)> OnScrollH;
  std::function<void(TContigGrid* Sender)> OnSelChanged;

protected:
  bool SelectCell(int aCol, int aRow) override;
  void DrawCell(int aCol, int aRow, const QRect& rect, foundation::TGridDrawState state) override;
  void KeyDown(QKeyEvent* event) override;
  void TopLeftChanged() override;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int FindMut(int Step, const std::string& AssertText);

  bool FHighlightLowQV = true;
  bool FHilightMismat = true;
  bool FHilightIUPACs = true;
  bool FRainbowBkg = false;
  bool FShowOrigBases = false;
  bool FExtendedSel = false;
  int FFirstCellSize = 70;
  std::string FResource3DPath;
  int FSelLine = 1;
  int FSelStart = 1;
  int FSelEnd = 1;
  int FAnchor = 1;
  int FCol = -1; // cell under the mouse
  int FRow = -1;
  bool FKeepSelection = false; // a cursor move that extends the selection
  std::vector<TCub*> FRows;    // the sample of each row; none on the ruler
  QImage bmpCircleNor, bmpCircleRev;
  QLabel* HNT = nullptr;
  QLineEdit* MyEditor = nullptr;
  TContigCellImages FCellImages;

  void SizeChanged(int OldColCount, int OldRowCount);
  void ApplySwitches(sequence::TCubeObj& Cube) const;
  // The row's sample, asserting a non-ruler row that has one.
  TCub& SampleOf(int Row, const char* Where) const;
  // Index of the base of a grid cell, asserting that it lies on the sample's bases.
  int CellIndex(const TCub& Cube, int GridCol, const std::string& Where) const;
  void MoveCursorKeepSelection(int Column);
  void UpdateChromaCursor();
  void ShowHintAt(int aCol, int aRow, QPoint At);
  void HideHint();
  void PlaceHint(QPoint At);
  void DrawNameCell(int aRow, const QRect& rect);
  void DrawDataCell(int aCol, int aRow, const QRect& rect);
  void PaintRulerNumbers(QPainter& p, const QRect& area);
  void PaintCursorFrame(QPainter& p);
  void LoadDirectionIcons();
  void TutorialOnce(const std::string& Text);
  // Whether every input line that has bases in the columns can lose them (DeleteCol).
  bool ColumnsCanGo(int First, int Last) const;
  void DeleteColumnsOfEachLine(int First, int Last);
};

} // namespace dnawelto
