/*
 * Builds a side panel of three folds, for choosing a reads file, picking a FastQ encoding and
 * showing a log, and reports the user's choices through optional callbacks. The path box, folder
 * list and file list show one folder between them: SetFolder and edtPathChange push a new folder
 * into both lists, and a change in the folder list is written back to the path box. Those
 * write-backs block the path box's signals, so that only other edits reach edtPathChange. The
 * position in the filter box decides the file type, which in turn decides whether the encoding
 * fold is visible.
 */
#include "apps/quillon/workbench/ExplorerPanel.h"

#include "apps/quillon/workbench/WorkbenchControls.h"
#include "foundation-legacy/ui/PathEdit.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ccIO.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"

#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include <filesystem>

namespace quillon {
namespace {

// An empty folder stays empty instead of turning into the root "/". "/data" becomes "/data/",
// while "/data/" is returned as it is.
std::string WithTrailingSlash(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  return Folder;
}

} // namespace

TExplorerPanel::TExplorerPanel(QWidget* Parent) : QWidget(Parent) {
  setObjectName("pnlExplorer");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);

  // Each NewFold call receives this pointer and leaves it at the layout of the fold just made, so
  // a fold's widgets have to be added before the next call.
  QVBoxLayout* l = nullptr;
  fldExplorer = NewFold(this, "fldExplorer", "Sample Explorer", l);
  QWidget* c = fldExplorer->GetClientWindow();
  edtPath = Named(new legacy::TPathEdit(c), "edtPath");
  FilterBox = Named(new foundation::TFilterComboBox(c), "FilterBox");
  // The order of these entries is a contract: Filter() and SetFilterIndex() work by position, with
  // 0 for FastQ, 1 for SFF and 2 for Fasta.
  FilterBox->SetFilter("FastQ files|*.fastq;*.fq|SFF files|*.sff|Fasta|*.fasta;*.fa;*.fst");
  btnBrowseDir = Named(new QPushButton("Browse", c), "btnBrowseDir");
  btnMyDocs = Named(new QPushButton("My Docs", c), "btnMyDocs");
  Directory = Named(new foundation::TQuarnDirListBox(c), "Directory");
  FileList = Named(new foundation::TQuarnFileList(c), "FileList");
  Directory->SetFileList(FileList);
  FilterBox->SetFileList(FileList);
  lblInfoExplorer = Named(new QLabel("Double click a file to load it", c), "lblInfoExplorer");
  lblInfoExplorer->setStyleSheet("color: #0b4f9c; font-weight: bold;");
  lblInfoExplorer->hide();
  l->addWidget(edtPath);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FilterBox, 1);
  buttons->addWidget(btnBrowseDir);
  buttons->addWidget(btnMyDocs);
  l->addLayout(buttons);
  l->addWidget(Directory, 2);
  l->addWidget(lblInfoExplorer);
  l->addWidget(FileList, 3);
  column->addWidget(fldExplorer, 5);

  fldEncode = NewFold(this, "fldEncode", "Encoding", l);
  c = fldEncode->GetClientWindow();
  grpEncoding = Named(new QGroupBox("FastQ encoding", c), "grpEncoding");
  auto* grid = new QGridLayout(grpEncoding);
  grid->setVerticalSpacing(1);
  radAutoDetect = NewRadio(grpEncoding, "radAutoDetect", "Autodetect", true);
  radSanger = NewRadio(grpEncoding, "radSanger", "Sanger", false);
  radSolexa = NewRadio(grpEncoding, "radSolexa", "Solexa", false);
  radIllumina10 = NewRadio(grpEncoding, "radIllumina10", "Illumina 1+", false);
  radIllumina13 = NewRadio(grpEncoding, "radIllumina13", "Illumina 1.3+", false);
  radIllumina15 = NewRadio(grpEncoding, "radIllumina15", "Illumina 1.5+", false);
  radIllumina18 = NewRadio(grpEncoding, "radIllumina18", "Illumina 1.8+", false);
  QRadioButton* order[] = {radAutoDetect, radSanger,     radSolexa,    radIllumina10,
                           radIllumina13, radIllumina15, radIllumina18};
  // Fills the grid column by column, four rows deep: radIllumina15 has i = 5 and lands in row 5 %
  // 4 = 1, column 5 / 4 = 1. Row 4 stays free for lblEncType, which spans both columns.
  for (int i = 0; i < 7; ++i)
    grid->addWidget(order[i], i % 4, i / 4);
  lblEncType = Named(new QLabel("Encoding: unknown", grpEncoding), "lblEncType");
  grid->addWidget(lblEncType, 4, 0, 1, 2);
  l->addWidget(grpEncoding);
  // The fold panel places its client by hand and has no size hint of its own: its height is
  // that of the encoding group with the client's margins and the panel's bevels.
  fldEncode->setFixedHeight(l->sizeHint().height() + 10);
  column->addWidget(fldEncode);

  fldLog = NewFold(this, "fldLog", "Log", l);
  MainLog = Named(new legacy::TRichLog(fldLog->GetClientWindow()), "MainLog");
  MainLog->SetVerbosity(1);
  // The panel is narrow: long paths wrap instead of scrolling out of sight.
  MainLog->setLineWrapMode(QTextEdit::WidgetWidth);
  l->addWidget(MainLog);
  column->addWidget(fldLog, 2);

  FileList->installEventFilter(this);
  // Qt delivers mouse events of a scrolling view to its viewport, so this is the filter that
  // eventFilter relies on for double clicks on a file.
  FileList->viewport()->installEventFilter(this);
  fldExplorer->installEventFilter(this);
  Directory->OnChange = [this](QObject*) {
    edtPath->blockSignals(true);
    edtPath->setText(QString::fromStdString(Directory->Directory()));
    edtPath->blockSignals(false);
  };
  FileList->OnChange = [this](QObject*) {
    if (OnFileSelected) OnFileSelected(SelectedFile());
  };
  connect(edtPath, &QLineEdit::textChanged, this, [this] { edtPathChange(); });
  // Runs only when the index really changes. The mask and the fold are brought up to date before
  // OnFilterChange, so the handler finds the panel already in its new state.
  connect(FilterBox, &QComboBox::currentIndexChanged, this, [this] {
    FilterBox->ApplyMaskToFileList();
    fldEncode->setVisible(Filter() == rfFastq);
    if (OnFilterChange) OnFilterChange(Filter());
  });
  connect(btnBrowseDir, &QPushButton::clicked, this, [this] { btnBrowseDirClick(); });
  connect(btnMyDocs, &QPushButton::clicked, this,
          [this] { SetFolder(foundation::GetMyDocumentsFolder().string()); });
}

// Returning true ends the handling of the event. A double click in the file list is consumed even
// with no file selected, whereas one on the explorer fold is consumed only if OnExplorerDblClick
// is set.
bool TExplorerPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonDblClick) {
    if (Watched == FileList->viewport()) {
      const std::string file = SelectedFile();
      if (!file.empty() && OnOpenFile) OnOpenFile(file);
      return true;
    }
    if (Watched == fldExplorer && OnExplorerDblClick) {
      OnExplorerDblClick();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

TReadsFileType TExplorerPanel::Filter() const {
  switch (FilterBox->currentIndex()) {
  case 1:
    return rfSff;
  case 2:
    return rfFasta;
  // Also covers an index of -1, which a combo box reports when it has no current entry.
  default:
    return rfFastq;
  }
}

void TExplorerPanel::SetFilterIndex(int Index) {
  if (Index < 0 || Index > 2) Index = 0;
  FilterBox->setCurrentIndex(Index);
  // Repeated here because setCurrentIndex emits nothing when the index stays the same, and the
  // connected lambda would then not run.
  FilterBox->ApplyMaskToFileList();
  fldEncode->setVisible(Filter() == rfFastq);
}

// Reads the radio buttons as they stand, even while the fold is hidden for SFF or Fasta. They
// share one parent, so Qt keeps them mutually exclusive.
REncodingChoice TExplorerPanel::Encoding() const {
  REncodingChoice c;
  c.Solexa = radSolexa->isChecked();
  c.Illumina10 = radIllumina10->isChecked();
  c.Illumina13 = radIllumina13->isChecked();
  c.Illumina15 = radIllumina15->isChecked();
  c.Illumina18 = radIllumina18->isChecked();
  c.Sanger = radSanger->isChecked();
  c.AutoDetect = radAutoDetect->isChecked();
  return c;
}

std::string TExplorerPanel::Folder() const { return WithTrailingSlash(Directory->Directory()); }

void TExplorerPanel::SetFolder(const std::string& Folder) {
  std::error_code ec;
  // An empty or unusable folder leaves the panel unchanged. The error_code overload reports file
  // system errors as false instead of throwing.
  if (Folder.empty() || !std::filesystem::is_directory(Folder, ec)) return;
  Directory->SetDirectory(WithTrailingSlash(Folder));
  FileList->SetDirectory(WithTrailingSlash(Folder));
  edtPath->blockSignals(true);
  edtPath->setText(QString::fromStdString(WithTrailingSlash(Folder)));
  edtPath->blockSignals(false);
}

std::string TExplorerPanel::SelectedFile() const { return FileList->FileName(); }

void TExplorerPanel::ShowFileInExplorer(const std::string& Path) {
  const std::filesystem::path path(Path);
  std::error_code ec;
  // A bare file name such as "a.fq" has an empty parent path, so it stops here as well.
  if (!std::filesystem::is_directory(path.parent_path(), ec)) return;
  SetFolder(path.parent_path().string());
  // The filter is set before the file is selected, so that the list is already masked for the
  // file's type.
  switch (ReadsFileTypeOf(Path)) {
  case rfSff:
    SetFilterIndex(1);
    break;
  case rfFasta:
    SetFilterIndex(2);
    break;
  default:
    SetFilterIndex(0);
    break;
  }
  // Called explicitly because an unchanged filter emits no signal. If the index did change, the
  // handler has already run once through the signal, so it must tolerate a second call.
  if (OnFilterChange) OnFilterChange(Filter());
  // If the file is gone but its folder exists, the first item is selected instead.
  if (std::filesystem::is_regular_file(path, ec))
    FileList->SetFileName(Path);
  else
    FileList->SelectFirstItem();
}

void TExplorerPanel::Refresh() {
  const std::string folder = Folder();
  Directory->SetDirectory(folder);
  FileList->Update();
}

// Runs on every edit of the text, so half-typed paths are common; they are ignored until the text
// names an existing directory.
void TExplorerPanel::edtPathChange() {
  const std::string text = edtPath->text().toStdString();
  std::error_code ec;
  if (text.empty() || !std::filesystem::is_directory(text, ec)) return;
  // Both sides are compared with a trailing slash, so typing "/data" while "/data/" is open does
  // not reload the lists.
  if (QString::fromStdString(WithTrailingSlash(text))
          .compare(QString::fromStdString(Folder()), Qt::CaseInsensitive) == 0)
    return;
  Directory->SetDirectory(WithTrailingSlash(text));
  FileList->SetDirectory(WithTrailingSlash(text));
}

void TExplorerPanel::btnBrowseDirClick() {
  const QString folder = QFileDialog::getExistingDirectory(this, "Browse folders...",
                                                           QString::fromStdString(Folder()));
  // Cancelling the dialog gives an empty string, and the current folder stays.
  if (!folder.isEmpty()) SetFolder(folder.toStdString());
}

} // namespace quillon
