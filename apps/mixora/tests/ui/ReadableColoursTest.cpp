// Every text of Mixora's windows stands out from what it is drawn on by at least 4.5:1.
#include "apps/mixora/tests/ui/MixoraUiFixture.h"
#include "apps/mixora/ui/FrmGTE.h"
#include "apps/mixora/ui/FrmHPC.h"
#include "apps/mixora/ui/FrmHpcMan.h"
#include "apps/mixora/ui/FrmMain.h"
#include "apps/mixora/ui/FrmPPD.h"
#include "apps/mixora/ui/FrmSettings.h"
#include "oldlib/ui/SelectDirDlg.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace mixora;
using namespace mixora::testing;
using testing_support::LowContrastReport;
using testing_support::MeasureTexts;
using testing_support::RTextContrast;
using testing_support::TestHome;

namespace {

// Handling one event can post others, such as the layout and repaint requests that follow a show,
// so the queue is worked through several times before a picture is taken.
void Settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

// The texts of Window and of every page of its page controls.
std::vector<RTextContrast> Measure(QWidget& Window) {
  Window.show();
  Settle();
  std::vector<RTextContrast> texts = MeasureTexts(Window, Window, Window.grab().toImage());
  for (QTabWidget* pages : Window.findChildren<QTabWidget*>()) {
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i)) continue;
      // Only the current page is drawn, so every visible page is brought to the front and the
      // window grabbed again before its texts are measured. The window is left on the last page
      // visited.
      pages->setCurrentIndex(i);
      Settle();
      const auto page = MeasureTexts(*pages->widget(i), Window, Window.grab().toImage());
      texts.insert(texts.end(), page.begin(), page.end());
    }
  }
  return texts;
}

} // namespace

TEST(MixoraReadableColours, EveryWindowsTextsStandOut) {
  platform::ScopedRecordingUI ui;
  QString report;
  size_t measured = 0;
  auto add = [&](const std::vector<RTextContrast>& texts) {
    measured += texts.size();
    report += LowContrastReport(texts);
  };

  TfrmMain main;
  main.FormCreate();
  add(Measure(main));

  const std::string project = WriteDesignProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  // Fills the grids and the log first, so that their texts are measured as well.
  ASSERT_TRUE(design.RunStepOne(project, 25));
  ppd.resize(1100, 850);
  add(Measure(ppd));
  // Measured a second time, because the taxonomy choice reveals controls that were hidden before
  // and the job fills in its results.
  ppd.radTaxonomy->setChecked(true);
  ppd.btnComputeTaxoClick();
  ppd.WaitForJob();
  add(Measure(ppd));
  add(Measure(design.settings));

  const std::string calc = WriteCalculatorProject();
  ROpenedCalculator calculator(calc);
  TfrmHpcMan& manager = calculator.manager;
  TfrmHPC& hpc = calculator.hpc;
  hpc.btnStartClick();
  add(Measure(hpc));
  add(Measure(manager));

  TfrmGTE gte(project, MixoraTestIni());
  add(Measure(gte));
  oldlib::TSelectDirDlg picker;
  picker.SetDirectory(TestHome().string());
  add(Measure(picker));

  // An empty report would also result if no text had been found, so the count makes sure that the
  // check had something to judge.
  EXPECT_GT(measured, 100u);
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}
