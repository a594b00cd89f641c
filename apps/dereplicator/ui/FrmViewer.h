#pragma once
// The cluster viewer ("Cluster viewer"): the statistics of one CD-HIT cluster file as six charts
// and a report grid, with an optional explorer of cluster files on its left. A window of its own
// with its own task-bar button, independent of the main window.
#include <array>
#include <string>

#include <QWidget>

class QLabel;
class QFrame;

namespace foundation {
class TDiskDriveCombo;
class TEnhStrGrid;
class TQuarnDirListBox;
class TQuarnFileList;
} // namespace foundation

namespace legacy {
class TPathEdit;
class TQuarnScrollBox;
} // namespace legacy

namespace dereplicator {

class TfrmViewer : public QWidget {
  Q_OBJECT

public:
  explicit TfrmViewer(QWidget* parent = nullptr);
  ~TfrmViewer() override;

  // Repairs, reads and shows one cluster file. An unreadable file shows its error; the charts
  // then stay cleared and the grid keeps what it held.
  void LoadFile(const std::string& FileName);

  // The window's place in the INI file (section "frmViewer").
  void SaveIni();
  void LoadIni();

  void ShowExplorer(bool Visible);
  // The explorer's folder.
  std::string Folder() const;
  void SetFolder(const std::string& Folder);

  void FileListDblClick();
  void edtPathChange();

  QFrame* pnlExplorer;
  foundation::TDiskDriveCombo* Drive;
  legacy::TPathEdit* edtPath;
  foundation::TQuarnDirListBox* Directory;
  foundation::TQuarnFileList* FileList;
  legacy::TQuarnScrollBox* ScrollBox;
  QLabel *lblInfo, *lbl1, *lblMedSeqLen, *lbl6, *lbl11, *lbl16, *lblProblems;
  QWidget *crt1, *crt2, *crt3, *crt4, *crt5, *crt6;
  QWidget *pnlGraph3, *pnl2, *pnl5SeqIdent, *pnl4;
  foundation::TEnhStrGrid* Grid;

  std::array<QWidget*, 6> Charts() const { return {crt1, crt2, crt3, crt4, crt5, crt6}; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QWidget* ChartPanel(const char* PanelName, QLabel*& Label, const char* LabelName,
                      const char* Caption, QWidget*& Chart, const char* ChartName, bool WithLegend);
  void ShowProblems(const std::string& Text, const std::string& Details);
  bool FSaved = false;
};

} // namespace dereplicator
