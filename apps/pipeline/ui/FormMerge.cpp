/*
 * Builds a window that gathers input files and an output path and hands both to MergeToFasta.
 * Choosing files fills FFiles and enables the start button; starting a merge reports skipped
 * inputs and a failed write, then disables the button again. The choice of files must therefore
 * come before each merge, while the output path is read only at the moment of the click.
 */
#include "apps/pipeline/ui/FormMerge.h"

#include "apps/pipeline/MergeFasta.h"
#include "foundation-legacy/MessageBoxes.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pipeline {
namespace {

// Qt separates the entries with ";;" and takes the patterns from the parentheses. The first entry
// is the one preselected, so the dialog opens with all the supported types visible.
constexpr const char* kMergeFilter =
    "All supported files (*.SCF *.ABI *.Ab *.Ab1 *.ab! *.fa* *.fa *.fna *.fts *.fst *.fsa *.fsta "
    "*.seq *.txt *.gb *.gen *.GbWithParts);;Chromatograms (ABI, SCF) (*.SCF *.ABI *.Ab *.Ab1 "
    "*.ab!);;ABI chromatograms (*.ABI *.Ab *.Ab1 *.ab!);;SCF chromatograms (*.SCF);;Plain "
    "sequences "
    "(FASTA, SEQ, TXT, GBK) (*.fa* *.fa *.fna *.fts *.fst *.fsa *.fsta *.seq *.txt *.gb *.gen "
    "*.GbWithParts);;FASTA files (*.fa* *.fa *.fna *.fts *.fst *.fsa *.fsta);;SEQ files "
    "(*.seq);;GenBank files (*.gb *.gen *.GbWithParts)";

} // namespace

// Qt::Window makes this a window of its own even when it has a parent.
TfrmMerge::TfrmMerge(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName("frmMerge");
  setWindowTitle("Merge sanger files");
  // Closing the window deletes the object, so it has to be created with new and must not be used
  // after closing.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* box = new QVBoxLayout(this);
  auto* grp1 = new QGroupBox("Merge files", this);
  grp1->setObjectName("grp1");
  box->addWidget(grp1);
  auto* g = new QVBoxLayout(grp1);
  lblMergeInfo = new QLabel("This tool can merge multiple Sanger files (SCF, ABI, FASTA, SEQ, "
                            "TXT) into a multi-Fasta file.",
                            grp1);
  lblMergeInfo->setObjectName("lblMergeInfo");
  lblMergeInfo->setWordWrap(true);
  g->addWidget(lblMergeInfo);
  btnMergeInput = new QPushButton("Choose input files...", grp1);
  btnMergeInput->setObjectName("btnMergeInput");
  g->addWidget(btnMergeInput, 0, Qt::AlignLeft);
  auto* form = new QFormLayout;
  edtOutput = new QLineEdit(grp1);
  edtOutput->setObjectName("edtOutput");
  form->addRow("Output file", edtOutput);
  g->addLayout(form);
  btnBuildFasta = new QPushButton("Start", grp1);
  btnBuildFasta->setObjectName("btnBuildFasta");
  btnBuildFasta->setEnabled(false);
  btnBuildFasta->setToolTip("This tool will merge multiple Sanger files (SCF, ABI, FASTA, SEQ, "
                            "TXT)\ninto one big multi-Fasta file that can be used as input for "
                            "Blast.\nIf the output file already exists it will be overwritten.");
  g->addWidget(btnBuildFasta, 0, Qt::AlignRight);
  resize(460, 190);

  // The dialog sits behind a replaceable function, so btnMergeInputClick works the same with any
  // source of file names.
  ChooseFiles = [this] {
    std::vector<std::string> files;
    for (const QString& f :
         QFileDialog::getOpenFileNames(this, "Merge files:", QString(), kMergeFilter))
      files.push_back(f.toStdString());
    return files;
  };
  connect(btnMergeInput, &QPushButton::clicked, this, [this] { btnMergeInputClick(); });
  connect(btnBuildFasta, &QPushButton::clicked, this, [this] { btnBuildFastaClick(); });
}

void TfrmMerge::btnMergeInputClick() {
  std::vector<std::string> files = ChooseFiles();
  // Cancelling keeps the earlier choice and leaves the button as it was.
  if (files.empty()) return;
  FFiles = std::move(files);
  btnBuildFasta->setEnabled(true);
}

void TfrmMerge::btnBuildFastaClick() {
  const std::string output = edtOutput->text().trimmed().toStdString();
  // A path of blanks counts as empty after trimming. The button stays enabled here, so the user
  // can type a path and try again.
  if (output.empty()) {
    legacy::ShowError("The path cannot be empty!");
    return;
  }
  const TMergeResult result = MergeToFasta(FFiles, output);
  // Skipped inputs and a failed write are reported independently, so one merge can show several
  // messages.
  for (const std::string& missing : result.Skipped)
    legacy::ShowError("File does not exist!\r\n" + missing);
  if (!result.Written) legacy::ShowError("Cannot write the output file: " + output);
  // FFiles keeps its contents, but a new choice of files is needed to enable the button again.
  btnBuildFasta->setEnabled(false);
}

} // namespace pipeline
