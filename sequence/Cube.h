#pragma once
// The sample as the assembly and the contig editor see it: its alignment column, the reads that
// overlap it, its role (reference, contig line), its contig class and the colours with which the
// contig grid paints each base. The contig line holds "." in the columns no read covers.
#include "sequence/CubeImporter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sequence {

class TCubeObj : public TCubeImport {
public:
  explicit TCubeObj(foundation::TRamLog* aLog);

  // ---- Colours (0x00BBGGRR) and view options ----
  uint32_t ColorBkg() const { return FColorBkg; }
  void SetColorBkg(uint32_t Value);
  uint32_t ColorSolvedBkg() const { return FSolvedBkg; }
  void SetColorSolvedBkg(uint32_t Value);
  uint32_t AutoContigColor() const { return FAutoContigColor; }
  uint32_t ColorESolvedGray() const { return FColorESolvedGray; }
  uint32_t RainbowTextClr() const { return FRainbowText; }
  void SetRainbowTextClr(uint32_t Value) { FRainbowText = Value; }
  bool RainbowBkg() const { return FRainbowBkg; }
  void SetRainbowBkg(bool Value) { FRainbowBkg = Value; }
  uint32_t ColorBookmarkT() const { return FBookmarkT; }
  void SetColorBookmarkT(uint32_t Value) { FBookmarkT = Value; }

  uint32_t ColorEErrorB = 0xAAAAF2;
  uint32_t ColorBookmarkB = 0x000000;
  uint32_t FontColor = 0x000000;
  uint32_t BaseColorC = 0xFF0000;
  uint32_t BaseColorG = 0x000000;
  uint32_t BaseColorA = 0x00C000;
  uint32_t BaseColorT = 0x0000FF;
  uint32_t BaseColorN = 0x808080;
  uint32_t BaseColorGap = 0x587694;
  uint32_t ColorSelectedB = 0x008000;
  bool HighlightLowQV = true;
  bool HilightIUPACs = true;
  bool HilightMismat = true;

  // ---- Assembly state ----
  bool IsContig = false;
  bool IsReference = false;
  std::vector<TCubeObj*> VeciniList; // neighbours in the overlap graph; not owned
  bool VeciniDepleated = false;
  char16_t ContigClass = u'?';
  bool Assembled = false;

  std::string GetFileName() const override;
  void Clear() override;
  // As before the first assembly, apart from trimming and edits.
  void ClearSampleForReasembly();
  // "F" or "R" from the letter at a 1-based position of the screen name; "?" otherwise.
  std::string GetDirection(int DirectionChrPos) const;

  // ---- Neighbours (0-based indexes) ----
  void vAddVecin(TCubeObj* Read) { VeciniList.push_back(Read); }
  void vDeleteVecin(int Index);
  TCubeObj* vGetPtr2Vecin(int Index) const;
  std::string vGetShortNameOf(int Index) const;
  std::string vGetAllNeighbors() const;

  int AsmOffset() const { return FAsmOffset; }
  void SetAsmOffset(int Value) { FAsmOffset = Value; }
  int AsmEnd() const { return FNoOfBases + FAsmOffset - 1; }

  // ---- Contig line (refused for other samples) ----
  int ContigStarts() const;
  int ContigEnds() const;
  int ContigNrOfBases() const;
  std::string ContigBases();
  int ContigCount();

  int MismatchesTotal() const;
  int Mismatches() const;
  double MismatchesPercent() const;
  bool CellHasLowQV(int BasePos) const;

  void ComputeColorB(int BasePos);
  void ComputeColorT(int BasePos);
  void ComputeColors();
  uint32_t BaseColor(char16_t Letter) const;

protected:
  uint32_t FColorBkg = 0;
  uint32_t FSolvedBkg = 0;
  uint32_t FAutoContigColor = 0;
  uint32_t FColorESolvedGray = 0;
  uint32_t FRainbowText = 0x0078FF;
  bool FRainbowBkg = false;
  int32_t FAsmOffset = 0;
  uint32_t FBookmarkT = 0xFFFFFF;

private:
  void CheckContig(const char* Where) const;
};

} // namespace sequence
