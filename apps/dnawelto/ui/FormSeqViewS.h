#pragma once
// The single-sequence viewer and editor: one FASTA, SEQ or TXT sequence with its comment, its
// base count and GC percentage in the status line, wrapped at 70 bases on request.
#include "foundation/clRamLog.h"

#include <QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace foundation {
class TQuarnMemo;
class TRichLog;
class TRichLogTrckbr;
} // namespace foundation

namespace dnawelto {

inline constexpr int kSeqViewWrapLength = 70;
inline constexpr const char* kNoFileCaption = "Sequence viewer  -  [No file loaded]";

class TfrmSeqViewS : public QWidget {
  Q_OBJECT
public:
  explicit TfrmSeqViewS(QWidget* parent = nullptr);
  ~TfrmSeqViewS() override;

  bool LoadFile(const std::string& FileName);
  // Writes the sequence to FileName(); an empty name is an internal error.
  void Save();
  const std::string& FileName() const { return FFileName; }
  // The status text of the sequence: "<n> bases. GC percent: <p>%".
  std::string CountText() const;

  // Handlers.
  void btnSaveClick();
  void btnSaveAsClick();
  void btnLoadClick();
  void btnCopyClick();
  void btnWrapClick();
  void chkCountClick();
  void mmoSeqChange();
  void TimerTimer();

  std::unique_ptr<foundation::TRamLog> RamLog;
  QTabWidget* PageControl;
  QWidget *tabSequence, *tabLog;
  QPlainTextEdit* mmoComments;
  foundation::TQuarnMemo* mmoSeq;
  QPushButton *btnSelectAll, *btnCopy, *btnPaste, *btnWrap, *btnLoad, *btnSave, *btnSaveAs;
  QCheckBox *chkCount, *chkCleanEnds;
  foundation::TRichLog* ViewerLog;
  foundation::TRichLogTrckbr* trkVerbosity;
  QStatusBar* StatusBar;
  QTimer* Timer;

private:
  std::string FFileName;
  void Clear();
  // The memo's text unwrapped, and wrapped again when "Wrap" is down.
  void ApplyWrapping();
  void SaveAs(const std::string& FileName);
};

} // namespace dnawelto
