/*
 * Lets the user choose options for a GenBank to FASTA and taxonomy run, starts it and shows its
 * progress. START copies the options out of the widgets and hands RunGte to the job's worker
 * thread; callbacks turn its log, progress and cancel queries into calls on the job's sink. The
 * sink's signals come back to this window's thread, where the lambdas connected in the constructor
 * update the log and the bars. The window must not go away under a running job, so both closing
 * and destruction stop the job and wait for it.
 */
#include "apps/mixora/ui/FrmGTE.h"

#include "apps/mixora/GteExtractor.h"
#include "apps/mixora/ui/Controls.h"
#include "apps/mixora/ui/DesignJob.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace mixora {

// Builds the widgets, connects the job's sink and loads the settings last, because LoadSettings()
// writes into the check boxes and radio buttons made here.
TfrmGTE::TfrmGTE(std::string ProjectFolder, std::string IniFile, QWidget* Parent)
    : QDialog(Parent), FProject(std::move(ProjectFolder)), FIniFile(std::move(IniFile)),
      FJob(new TDesignJob(this)) {
  setObjectName("frmGTE");
  setWindowTitle("GenBank Taxonomy Extractor");
  auto* layout = new QVBoxLayout(this);

  auto* fields = new QGroupBox(this);
  auto* f = new QGridLayout(fields);
  auto* lblFields =
      new QLabel("Fields to include in the name/comment of the output FASTA file:", fields);
  lblFields->setToolTip("If a field is not available then its corresponding checkbox will be "
                        "disabled.");
  f->addWidget(lblFields, 0, 0, 1, 5);
  chkStrain = NamedCheck(fields, "chkStrain", "Strain", true);
  chkClone = NamedCheck(fields, "chkClone", "Clone", true);
  chkIsolate = NamedCheck(fields, "chkIsolate", "Isolate", true);
  chkGene = NamedCheck(fields, "chkGene", "Gene", true);
  chkProduct = NamedCheck(fields, "chkProduct", "Product", true);
  chkVersion = NamedCheck(fields, "chkVersion", "Version", true);
  chkOrganism = NamedCheck(fields, "chkOrganism", "Organism", true);
  chkDefinit = NamedCheck(fields, "chkDefinit", "Definition", true);
  chkIgnore = NamedCheck(fields, "chkIgnore", "Ignore 'Product' if 'Gene' present", true);
  // Four boxes per row below the label in row 0: chkIsolate has i = 4 and lands in row 1 + 4 / 4 =
  // 2, column 0. Two rows hold the eight boxes, which leaves row 3 for chkIgnore.
  int i = 0;
  for (QCheckBox* c : {chkOrganism, chkDefinit, chkStrain, chkClone, chkIsolate, chkGene,
                       chkProduct, chkVersion}) {
    f->addWidget(c, 1 + i / 4, i % 4);
    ++i;
  }
  f->addWidget(chkIgnore, 3, 0, 1, 4);
  layout->addWidget(fields);

  auto* gene = new QHBoxLayout;
  gene->addWidget(new QLabel("Taxonomy DB - Gene column:", this));
  chkForceProduct = NamedCheck(this, "chkForceProduct",
                               "Add 'Product' if 'Gene' not present in GenBank file", true);
  gene->addWidget(chkForceProduct);
  gene->addStretch();
  layout->addLayout(gene);

  LogFile = new QTextEdit(this);
  LogFile->setObjectName("LogFile");
  LogFile->setReadOnly(true);
  LogFile->setLineWrapMode(QTextEdit::NoWrap);
  layout->addWidget(LogFile, 1);
  prgTotal = new QProgressBar(this);
  prgTotal->setObjectName("prgTotal");
  prgTotal->setToolTip("Total progress (all GBK files)");
  prgTotal->setValue(0);
  prgLocal = new QProgressBar(this);
  prgLocal->setObjectName("prgLocal");
  prgLocal->setToolTip("Local progress (current GBK file)");
  prgLocal->setValue(0);
  layout->addWidget(prgTotal);
  layout->addWidget(prgLocal);

  auto* bottom = new QHBoxLayout;
  btnOK = new QPushButton("START", this);
  btnOK->setObjectName("btnOK");
  btnOK->setToolTip("Convert GBK to FASTA and extract taxonomy");
  btnStop = new QPushButton("Stop", this);
  btnStop->setObjectName("btnStop");
  btnStop->setEnabled(false);
  btnClose = new QPushButton("Close", this);
  btnClose->setObjectName("btnClose");
  btnClose->setToolTip("Return to the main window");
  chkCheckDupe = NamedCheck(this, "chkCheckDupe", "Show duplicate files");
  chkCheckDupe->setToolTip("While converting GBK to FASTA, the existing FASTA files will be "
                           "overwritten.\nWhen checked, the program will report the overwritten "
                           "files.");
  // The two radio buttons have this group box as their parent, which makes them exclusive of each
  // other.
  auto* format = new QGroupBox("Format of the input GenBank:", this);
  auto* fl = new QHBoxLayout(format);
  radNCBI = NamedRadio(format, "radNCBI", "NCBI format", true);
  radARB = NamedRadio(format, "radARB", "ARB format");
  radARB->setToolTip("ARB compatibility");
  fl->addWidget(radNCBI);
  fl->addWidget(radARB);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnStop);
  bottom->addWidget(chkCheckDupe);
  bottom->addWidget(format);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  layout->addLayout(bottom);
  stsBar = new QStatusBar(this);
  stsBar->setObjectName("stsBar");
  stsBar->setSizeGripEnabled(false);
  layout->addWidget(stsBar);

  connect(btnOK, &QPushButton::clicked, this, &TfrmGTE::btnOKClick);
  // Stop only raises the cancel flag. The buttons change back when the job has really ended, in
  // the second function given to Start().
  connect(btnStop, &QPushButton::clicked, this, [this] { FJob->Stop(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Passing this as the context makes Qt run the lambda on the window's thread. Without it the
  // lambda would run on the worker thread, which must not touch widgets.
  connect(&FJob->Sink(), &TQtDesignSink::Logged, this, [this](const QString& Text, int Colour) {
    // The colour applies to text inserted from now on, so it has to be set before append().
    LogFile->setTextColor(LogColourOf(Colour));
    LogFile->append(Text);
  });
  connect(&FJob->Sink(), &TQtDesignSink::ProgressChanged, this, [this](qint64 Done, qint64 Total) {
    // The maximum goes first, because QProgressBar ignores a value outside its current range.
    prgTotal->setMaximum(int(Total));
    prgTotal->setValue(int(Done));
  });
  connect(&FJob->Sink(), &TQtDesignSink::StatusChanged, this, [this](const QString& Text) {
    // The status text carries the local progress as "done/total": "3/12" sets the maximum to 12
    // and the value to 3. A text without exactly one slash is ignored.
    const QStringList parts = Text.split('/');
    if (parts.size() != 2) return;
    prgLocal->setMaximum(parts[1].toInt());
    prgLocal->setValue(parts[0].toInt());
  });
  LoadSettings();
}

// Covers a window deleted without passing through done(). The job's closing function uses the
// buttons and bars, so it must have run before they are destroyed.
TfrmGTE::~TfrmGTE() {
  FJob->Stop();
  FJob->Wait();
}

TGteOptions TfrmGTE::Options() const {
  TGteOptions o;
  o.Strain = chkStrain->isChecked();
  o.Definit = chkDefinit->isChecked();
  o.Clone = chkClone->isChecked();
  o.Isolate = chkIsolate->isChecked();
  o.Gene = chkGene->isChecked();
  o.Product = chkProduct->isChecked();
  o.Version = chkVersion->isChecked();
  o.Organism = chkOrganism->isChecked();
  o.IgnoreProduct = chkIgnore->isChecked();
  o.ForceProduct = chkForceProduct->isChecked();
  o.CheckDupe = chkCheckDupe->isChecked();
  o.ArbFormat = radARB->isChecked();
  return o;
}

bool TfrmGTE::Busy() const { return FJob->Busy(); }

void TfrmGTE::WaitForJob() { FJob->Wait(); }

// Starts one run. The steps that lock the window here are undone in the second function given to
// Start(), so a new step needs its counterpart there.
void TfrmGTE::btnOKClick() {
  if (Busy()) return;
  prgTotal->setValue(0);
  prgLocal->setValue(0);
  LogFile->clear();
  stsBar->clearMessage();
  btnOK->setEnabled(false);
  btnStop->setEnabled(true);
  // The override cursor is a stack in Qt: this push needs exactly one restoreOverrideCursor(),
  // which the closing function makes.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // Options and folder are copied here and captured by value, so the worker never reads widgets,
  // and later clicks do not affect the running job.
  const TGteOptions options = Options();
  const std::string project = FProject;
  TQtDesignSink* sink = &FJob->Sink();
  FJob->Start(
      [options, project, sink] {
        TGteProgress progress;
        progress.Log = [sink](const std::string& Text, TLogColour Colour) {
          sink->Log(Text, Colour);
        };
        progress.Total = [sink](int Done, int Total) {
          sink->Progress(size_t(Done), size_t(Total));
        };
        // The sink has a single Progress channel, used for the total, so the local counts travel
        // as status text and are split again in the constructor's StatusChanged handler.
        progress.Local = [sink](int Done, int Total) {
          sink->Status(std::to_string(Done) + "/" + std::to_string(Total));
        };
        // RunGte asks this to learn of a Stop; the flag does not interrupt the thread by itself.
        progress.Cancelled = [sink] { return sink->Cancelled(); };
        RunGte(project, options, progress);
      },
      [this] {
        QApplication::restoreOverrideCursor();
        btnOK->setEnabled(true);
        btnStop->setEnabled(false);
        prgLocal->setValue(prgLocal->maximum());
      });
}

// Close and Esc end here through reject(). The window blocks until the job has noticed the cancel
// flag and finished.
void TfrmGTE::done(int Result) {
  FJob->Stop();
  FJob->Wait();
  SaveSettings();
  QDialog::done(Result);
}

void TfrmGTE::LoadSettings() {
  platform::IniFile ini(FIniFile);
  // The presence of "left" stands for the whole stored position; without it the window keeps Qt's
  // placement and gets the size 750 x 550.
  if (ini.ValueExists("frmGTE", "left"))
    setGeometry(ini.ReadInteger("frmGTE", "left", 0), ini.ReadInteger("frmGTE", "top", 0),
                ini.ReadInteger("frmGTE", "width", 750), ini.ReadInteger("frmGTE", "height", 550));
  else
    resize(750, 550);
  // Reporting duplicates is off by default, unlike the boxes in the loop below, which default to
  // on. Checking one format button unchecks the other.
  chkCheckDupe->setChecked(ini.ReadBool("GTE", "chkCheckDupe", false));
  (ini.ReadBool("GTE", "radARB", false) ? radARB : radNCBI)->setChecked(true);
  // The object names double as the keys in the GTE section, so renaming a check box loses its
  // stored state.
  for (QCheckBox* c : {chkStrain, chkDefinit, chkClone, chkIsolate, chkGene, chkProduct, chkVersion,
                       chkOrganism, chkIgnore, chkForceProduct})
    c->setChecked(ini.ReadBool("GTE", c->objectName().toStdString(), true));
}

// Called from done() once the job has ended. The list of boxes must match the one in
// LoadSettings(), or a choice is stored and not restored, or the reverse.
void TfrmGTE::SaveSettings() {
  platform::IniFile ini(FIniFile);
  ini.WriteInteger("frmGTE", "left", x());
  ini.WriteInteger("frmGTE", "top", y());
  ini.WriteInteger("frmGTE", "width", width());
  ini.WriteInteger("frmGTE", "Height", height());
  ini.WriteBool("GTE", "chkCheckDupe", chkCheckDupe->isChecked());
  ini.WriteBool("GTE", "radARB", radARB->isChecked());
  for (QCheckBox* c : {chkStrain, chkDefinit, chkClone, chkIsolate, chkGene, chkProduct, chkVersion,
                       chkOrganism, chkIgnore, chkForceProduct})
    ini.WriteBool("GTE", c->objectName().toStdString(), c->isChecked());
  ini.Save();
}

} // namespace mixora
