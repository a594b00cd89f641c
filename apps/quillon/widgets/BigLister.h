#pragma once
// The read list of the workbench: a grid that shows the reads of the open file one page at a
// time (name, lengths, average qualities, a small quality curve and the bases, clipped ends
// greyed). The file is never loaded: the list keeps copies of the visible page's reads only and
// reads them on demand from the engine's reader, forward from where it stands, rewinding only
// to go back.
#include "foundation-legacy/NgsRead.h"
#include "foundation/ui/cvStringGridBaseUi.h"

#include <QColor>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QScrollBar;

namespace legacy {
class TNgCube;
class TRichLog;
} // namespace legacy

namespace quillon {

class TNGLister : public foundation::TBaseStrGrid {
  Q_OBJECT

public:
  enum TColumn {
    colName,
    colLength,
    colAvQuality,
    colQualityGraph,
    colTrimLength,
    colTrimAvQuality,
    colBases
  };

  explicit TNGLister(QWidget* parent = nullptr);
  ~TNGLister() override;

  // After a page was loaded by paging or scrolling.
  std::function<void(TNGLister& Sender)> OnScroll;

  legacy::TRichLog* Log() const { return FLog; } // kept for the window; not used by the list
  void SetLog(legacy::TRichLog* Log) { FLog = Log; }
  bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool Value);
  QColor CursorColor() const { return ColorCursor(); }
  void SetCursorColor(const QColor& Color) { SetColorCursor(Color); }

  // Reads before the first row of the page.
  int TopItem() const { return FTopItem; }
  // The engine whose reader supplies the reads (not owned).
  legacy::TNgCube* Container() const { return FContainer; }

  // Forgets the container and the page.
  void Clear() override;
  // Takes the engine (its reader's read count must be known, as after a pass), rewinds it and
  // shows the first page in as many rows as fit.
  void AssignContainer(legacy::TNgCube* aContainer);
  void NextPage();
  void GoToFirstPage();
  // "Page N of M".
  std::string GetCurPage() const;
  // Scrolls so that read Item (0-based) heads the page, as the scroll bar does.
  void ScrollTo(int Item);

  // The read copy of the selected row, or null.
  const legacy::TSample* GetCurrentRow() const;
  std::string GetNameCurItem() const;
  std::string GetBasesCurItem() const;
  // "> " + name, a line break and the bases.
  std::string GetAsFasta() const;
  // The read copy of a row, or null.
  const legacy::TSample* ReadOfRow(int aRow) const;
  // The text a cell shows (empty for the quality graph).
  std::string CellText(int aCol, int aRow) const;

  // The external scroll bar (not owned); the list handles its changes.
  void SetScrollBar(QScrollBar* Value);
  QScrollBar* ScrollBar() const { return FScrollBar; }
  // Brings the scroll bar's range and position up to date; raises "Scrollbar not assigned"
  // without one.
  void UpdateScrollBar();

  // The selected cells, tab between cells, a line break after each row, to the clipboard.
  void CopySel2Clipboard() const;
  bool SaveHeadersToFile(const std::filesystem::path& FileName) const;
  bool LoadHeadersFromFile(const std::filesystem::path& FileName);

  bool IsEmpty() const { return RowCount() < 2; }
  // Row height from the font: the text height of "X" + 3.
  void UpdateRowHeight();
  // Rows (the header included) that fit in the list's height.
  int RowsThatFit() const;
  // Adds or removes rows to fit the height, filling new rows with the reads that follow the
  // page. Raises "Scrollbar not assigned. Please use SetScrollBar" without a scroll bar.
  void FitRows();

protected:
  void DrawCell(int aCol, int aRow, const QRect& rect, foundation::TGridDrawState state) override;
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  // The reader stands before read Item (rewinding when it is past it).
  void SeekTo(int Item);
  // Fills rows From.. with the reader's next reads; rows past the file's end are emptied.
  void LoadRows(int From);
  void LoadPageAt(int Item);
  int ReadCount() const;
  void SetRows(int Count);
  void ScrollBarChanged(int Value);
  void SyncScrollBarPosition();
  void DrawQualityGraph(QPainter& P, const QRect& R, const legacy::TSample& Read, bool Current);
  void DrawBases(QPainter& P, const QRect& R, const legacy::TSample& Read, bool Selected);

  QScrollBar* FScrollBar = nullptr;
  legacy::TRichLog* FLog = nullptr;
  bool FShowNumbers = false;
  int FTopItem = 0;
  legacy::TNgCube* FContainer = nullptr;
  std::vector<std::unique_ptr<legacy::TSample>> FRows; // index = row; [0] stays empty
  bool FSyncing = false;
  foundation::TGridCoord FLastHint{-1, -1};
};

} // namespace quillon
