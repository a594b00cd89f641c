#pragma once
// The reverse-complement tool: a typed or pasted sequence, or a single-sequence file.
#include "foundation/clRamLog.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace foundation {
class TQuarnPathEdit;
class TRichLog;
} // namespace foundation

namespace dnawelto {

inline constexpr const char* kRcFileFilter =
    "Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;"
    "*.gb;*.gen;*.GbWithParts|FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|SEQ "
    "files|*.seq";

class TFrmRC : public QWidget {
  Q_OBJECT
public:
  explicit TFrmRC(QWidget* parent = nullptr);
  ~TFrmRC() override;

  // A new tool window shown in the main window (the main window's command and the assembly
  // window's "View RC of contig").
  static TFrmRC* ShowNew();

  void btnRCClick();
  void btnPasteClick();
  void btnOpenFileClick();
  // The file part of btnOpenFileClick, after the dialog.
  void LoadInputFile(const std::string& FileName);
  void btnClpbrdClick();
  void btnSaveClick();
  void btnWrapClick();
  void lblAmbiguityClick();
  void btnRCFileClick();
  void LogError();

  std::unique_ptr<foundation::TRamLog> RamLog;
  QTabWidget* PageControl1;
  QWidget *tabReverseSeq, *tabReverseFile, *tabLog;
  QPlainTextEdit *mmoInput, *mmoOutput;
  QSplitter* Splitter;
  QPushButton *btnRC, *btnPaste, *btnOpenFile, *btnClpbrd, *btnSave, *btnWrap, *btnRCFile;
  QLabel* lblAmbiguity;
  foundation::TQuarnPathEdit* edtPath;
  foundation::TRichLog* Log;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace dnawelto
