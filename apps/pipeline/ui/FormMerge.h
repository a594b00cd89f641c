#pragma once
// "Merge sanger files": joins chromatograms and sequence files into one multi-FASTA file, for
// example the query file of a BLAST task. Every window keeps its own choice of input files, so
// that several open windows never merge each other's files.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pipeline {

class TfrmMerge : public QWidget {
  Q_OBJECT
public:
  explicit TfrmMerge(QWidget* Parent = nullptr);

  // Asks for the input files; empty when cancelled (replaced by tests).
  std::function<std::vector<std::string>()> ChooseFiles;

  void btnMergeInputClick();
  void btnBuildFastaClick();
  const std::vector<std::string>& Files() const { return FFiles; }

  QLabel* lblMergeInfo;
  QPushButton* btnMergeInput;
  QLineEdit* edtOutput;
  QPushButton* btnBuildFasta;

private:
  std::vector<std::string> FFiles;
};

} // namespace pipeline
