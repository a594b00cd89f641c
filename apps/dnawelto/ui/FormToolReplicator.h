/*
 * Lets a user start one run at a time, cancel it, and close the window without cutting the run
 * short. The widgets are public and belong to their Qt parents; the state of the run is private
 * and changes only through the click handlers, closeEvent and the run's callbacks.
 */
#pragma once
// The file dereplicator window: input and output folder, file type, copy or move, the report.
#include "foundation/clRamLog.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace foundation {
class TFilterComboBox;
class TQuarnPathEdit;
class TQuarnRadioButton;
class TRichLog;
} // namespace foundation

namespace dnawelto {

// Pairs of a label and its masks, split by bars; masks within a pair are split by semicolons.
inline constexpr const char* kDereplicatorFilter =
    "FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|SEQ files|*.seq|TXT file|*.TXT";
inline constexpr const char* kDereplicatorHelpPage =
    "https://www.quarndesign.com/dnawelto/tools/file-dereplicator.html";
// OK pressed in this many windows: the information group is no longer offered.
inline constexpr int kInfoShownLimit = 5;

class TFrmDereplic : public QWidget {
  Q_OBJECT
public:
  explicit TFrmDereplic(QWidget* parent = nullptr);
  ~TFrmDereplic() override;

  static TFrmDereplic* ShowNew();

  void btnDereplicateClick();
  void btnCancelClick();
  void btnOkClick();
  void lblInfoClick();
  void btnHelpClick();
  void btnCloseClick();
  void edtPathIpnPathChanged();

  bool Running() const { return FRunning; }
  int TotalInfoShown() const { return FTotalInfoShown; }

  // Holds Report as a plain pointer, which the destructor clears.
  std::unique_ptr<foundation::TRamLog> RamLog;
  QGroupBox* grpInfo;
  QLabel* lblInfo;
  QPushButton* btnOk;
  foundation::TQuarnPathEdit *edtPathIpn, *edtPathOut;
  foundation::TFilterComboBox* fltExtensions;
  QGroupBox* grpDuplicates;
  foundation::TQuarnRadioButton *radCopy, *radMove;
  QPushButton *btnDereplicate, *btnCancel, *btnHelp, *btnClose;
  QWidget* pnlReport;
  foundation::TRichLog* Report;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int FTotalInfoShown = 0;
  // Set by Cancel or by closing during a run, cleared when the next run starts.
  bool FCancel = false;
  bool FRunning = false;
  bool FCloseAfterRun = false;
  void SetBusy(bool Busy);
};

} // namespace dnawelto
