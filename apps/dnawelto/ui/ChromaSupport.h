#pragma once
// The stack of chromatogram displays below the contig grid: one display per read, each followed
// by a thin splitter that resizes it. Exactly one display is active; the grid moves every
// display's cursor to the base in its column; only the displays in sight draw.
#include "apps/dnawelto/ui/ChromaViewer.h"

#include <QScrollArea>

#include <string>
#include <vector>

class QVBoxLayout;

namespace foundation {
class TQuarnSplitter;
}

namespace dnawelto {

class TChromaSupport : public QScrollArea {
  Q_OBJECT
public:
  explicit TChromaSupport(QWidget* AOwner = nullptr);
  ~TChromaSupport() override;

  // A new display at the bottom of the stack, showing Cube, and its splitter. A sample the
  // display refuses (too short) stays the caller's.
  TChromaDisplay* CreateNewViewer(sequence::TCubeObj* Cube, bool OwnCube);
  // The display and the splitter below it go.
  void Remove(TChromaDisplay* aChroma);
  void Remove(const sequence::TCubeObj* Cube);
  void Clear();
  void FreeAllViewers() { Clear(); }

  // Displays among the children, and children (displays and splitters) div 2.
  int Count() const;
  int NrOfDisplays() const { return static_cast<int>(FControls.size()) / 2; }
  // The Row-th display from 0; none when absent.
  TChromaDisplay* GetChroma(int Row) const;
  TChromaDisplay* GetChroma(const sequence::TCubeObj* Cube) const;

  TChromaDisplay* ActiveChroma() const { return GetActiveChroma(); }
  TChromaDisplay* GetActiveChroma() const;
  void SetActiveChroma(TChromaDisplay* Value);
  bool SetActiveChromaByName(const std::string& FullName);
  void SetActiveChromaByNo(int Number);
  void DeactivateAll();

  // Puts every display's cursor on the base that lies in the grid column CursorPos.
  void UpdateCursor(int CursorPos);

  int LongestChromatogram() const;
  int LastChromaBottom() const;
  int WantedHeight() const;
  void DecideVisibility();
  void ResizeAllChromas(int NewHeight);
  void DisableAllHints();
  void ShowOrigBases(bool Show);
  void HilightIUPACs(bool Show);
  // Scrolls a display into view; the displays that come into sight draw.
  void AutoScrollInView(QWidget* AControl);

  int DefViewerHeight() const { return FDefHeight; }
  void SetDefViewerHeight(int Value) { FDefHeight = Value; }
  int InfoLinePos() const { return FInfoLinePos; }
  void SetInfoLinePos(int Value);
  TInfoLnType InfoLineType() const { return FInfoLinetype; }
  void SetInfoLineType(TInfoLnType Value);
  bool ShowToolBox() const { return FShowToolBox; }
  void SetShowToolBox(bool Value);

  foundation::TNotifyEvent OnActChromChng;
  TOnSelectBase OnSelectBase;

  // The children in stacking order: display, splitter, display, splitter, ...
  const std::vector<QWidget*>& Controls() const { return FControls; }
  QWidget* Box() const { return FBox; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int FDefHeight = 100;
  int FInfoLinePos = 25;
  bool FShowToolBox = true;
  TInfoLnType FInfoLinetype = ltQVs;
  QWidget* FBox;
  QVBoxLayout* FLayout;
  std::vector<QWidget*> FControls;

  std::vector<TChromaDisplay*> Displays() const;
  void ChromaMouseDown(TChromaDisplay* Display);
  // Lets the displays in the client area draw and stops the others.
  void UpdateScreenVisibility();
  bool InSight(const TChromaDisplay& Display) const;
};

} // namespace dnawelto
