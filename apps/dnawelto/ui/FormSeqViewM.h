#pragma once
// The plain-text viewer of large multi-record sequence files.
#include <QWidget>

#include <string>

class QLabel;
class QPushButton;

namespace foundation {
class TQuarnMemo;
}

namespace dnawelto {

class TfrmSeqViewM : public QWidget {
  Q_OBJECT
public:
  explicit TfrmSeqViewM(QWidget* parent = nullptr);
  ~TfrmSeqViewM() override;

  // Loads the file as text; a file of 80 MB or more only after the user agreed (else the window
  // closes). False when nothing was loaded.
  bool LoadFile(const std::string& FileName);
  // Writes the memo's lines to FileName().
  void Save();
  const std::string& FileName() const { return FFileName; }

  void btnSaveClick();
  void btnSaveAsClick();
  void lblMultiFastaClick();

  QLabel* lblMultiFasta;
  foundation::TQuarnMemo* mmoSeq;
  QPushButton *btnCopy, *btnSelectAll, *btnPaste, *btnSaveAs, *btnSave;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::string FFileName;
};

} // namespace dnawelto
