#pragma once
// The GenBank/taxonomy extractor window: the fields that name the FASTA files, the format of
// the taxonomy, START (on a worker thread, with two progress bars and Stop) and the log.
#include <QDialog>

#include <string>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTextEdit;

namespace mixora {

class TDesignJob;
struct TGteOptions;

class TfrmGTE : public QDialog {
  Q_OBJECT
public:
  TfrmGTE(std::string ProjectFolder, std::string IniFile, QWidget* Parent = nullptr);
  ~TfrmGTE() override;

  void btnOKClick();
  bool Busy() const;
  void WaitForJob();
  TGteOptions Options() const;

  QCheckBox *chkStrain, *chkClone, *chkIsolate, *chkGene, *chkProduct, *chkVersion, *chkOrganism,
      *chkDefinit, *chkIgnore, *chkForceProduct, *chkCheckDupe;
  QRadioButton *radNCBI, *radARB;
  QTextEdit* LogFile;
  QProgressBar *prgTotal, *prgLocal;
  QPushButton *btnOK, *btnStop, *btnClose;
  QStatusBar* stsBar;

protected:
  void done(int Result) override;

private:
  std::string FProject, FIniFile;
  TDesignJob* FJob;
  void LoadSettings();
  void SaveSettings();
};

} // namespace mixora
