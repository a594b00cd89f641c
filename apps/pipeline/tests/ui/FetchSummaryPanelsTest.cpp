// The fetch and summary task panels and their output-column lists.
#include "MainWindowFixture.h"

#include "apps/pipeline/eFetchNuc.h"
#include "apps/pipeline/eFetchTax.h"
#include "apps/pipeline/eSummary.h"
#include "apps/pipeline/ui/FormEFetch.h"
#include "apps/pipeline/ui/FormESummary.h"
#include "foundation-legacy/ui/QuarnControls.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSpinBox>

using namespace pipeline_test;

namespace {

// Opens a fresh window for each test and forgets the boxes of its start-up, so BoxTexts holds only
// what the test caused.
class FetchSummaryPanels : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    ui.Clear();
  }
  // Adds up the comparisons, each worth 0 or 1.
  static int Ticked(const QListWidget* list) {
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
      n += list->item(i)->checkState() == Qt::Checked;
    return n;
  }
  // Finds the action by its object name among the list's children. The name must exist, because
  // the result is used at once.
  static void Menu(QListWidget* list, const char* action) {
    list->findChild<QAction*>(action)->trigger();
  }
};

TEST_F(FetchSummaryPanels, FetchPanelsShowTheRangeOnlyForSequencesAndKeepTaxonomyFiles) {
  auto& nuc = static_cast<pipeline::TEFetchNuc&>(AddPrimary("NCBI Fetch Nucleotide"));
  auto* panel = dynamic_cast<pipeline::TfrmFetch*>(form->Panels().Shown());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->grpSettings->title(), "NCBI Fetch Nucleotide");
  // isVisibleTo tells whether the edit would show if its group did, so the answer does not depend
  // on the window being on screen.
  EXPECT_TRUE(panel->edtStart->isVisibleTo(panel->grpSettings));
  EXPECT_FALSE(panel->grpFeatTable->isEnabled());
  EXPECT_EQ(panel->edtDB->text().toStdString(), nuc.DBFrom);
  ASSERT_EQ(panel->chklstLstBox->count(), static_cast<int>(nuc.Columns().size()));

  // The range column is taken at the next click into a range edit.
  panel->edtStart->setText("from");
  EXPECT_EQ(nuc.SeqStartCol, "");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The press goes to the end edit, yet the start column is taken over: a click in one range edit
  // also writes the other.
  QCoreApplication::sendEvent(panel->edtEnd, &press);
  EXPECT_EQ(nuc.SeqStartCol, "from");

  Menu(panel->chklstLstBox, "mnuSelNone");
  for (const pipeline::RColumn& c : nuc.Columns())
    EXPECT_FALSE(c.Show);
  // Starting from none ticked, inverting must tick every column; from the default ticks the result
  // would be mixed.
  Menu(panel->chklstLstBox, "mnuSelInvert");
  for (const pipeline::RColumn& c : nuc.Columns())
    EXPECT_TRUE(c.Show);

  auto& tax = static_cast<pipeline::TEFetchTax&>(AddPrimary("NCBI Fetch Taxonomy"));
  // The same panel object now serves the taxonomy task, so the pointer taken earlier is still the
  // right one.
  EXPECT_FALSE(panel->edtStart->isVisibleTo(panel->grpSettings));
  EXPECT_FALSE(panel->grpFeatTable->isVisibleTo(panel->grpSettings));
  // Makes sure the box is ticked, so that the click below is an attempt to untick it. The panel
  // puts the tick back and explains why.
  panel->chkSaveXML->setChecked(true);
  panel->chkSaveXML->click();
  EXPECT_TRUE(panel->chkSaveXML->isChecked());
  EXPECT_TRUE(tax.SaveTempData);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Save XML must be active for this task!"});
}

TEST_F(FetchSummaryPanels, SummaryDatabaseAndUpdateMode) {
  auto& summary = static_cast<pipeline::TESummary&>(AddPrimary("NCBI Summary"));
  auto* panel = dynamic_cast<pipeline::TfrmSummary*>(form->Panels().Shown());
  ASSERT_NE(panel, nullptr);
  const int index = panel->cmbDB->SelectItem("assembly");
  // Selecting from code does not count as a user's choice in QComboBox, so the signal is sent by
  // hand.
  emit panel->cmbDB->activated(index);
  EXPECT_EQ(summary.DBFrom, "assembly");
  EXPECT_EQ(summary.ColInput, "Assembly_ID");
  EXPECT_TRUE(panel->chkUpdateMode->isEnabled());
  Menu(panel->chklstLstBox, "mnuSelNone");
  // With no column ticked, the single tick counted later can come only from switching on update
  // mode.
  EXPECT_EQ(Ticked(panel->chklstLstBox), 0);
  panel->chkUpdateMode->click();
  panel->spnUpdFrom->setValue(5);
  EXPECT_TRUE(summary.UpdateMode);
  EXPECT_EQ(summary.UpdateFrom, 5);
  ASSERT_EQ(Ticked(panel->chklstLstBox), 1);
  bool dateShown = false;
  // The count alone does not say which column was ticked, so the task's own column list is
  // searched for the date.
  for (const pipeline::RColumn& c : summary.Columns())
    if (c.Descr == "Asm Update Date") dateShown = c.Show;
  EXPECT_TRUE(dateShown);
  // Unticking update mode leaves the column ticked.
  panel->chkUpdateMode->click();
  EXPECT_EQ(Ticked(panel->chklstLstBox), 1);

  const int gene = panel->cmbDB->SelectItem("gene");
  emit panel->cmbDB->activated(gene);
  // Update mode is offered for assembly but not for gene, and the input column follows the
  // database.
  EXPECT_FALSE(panel->chkUpdateMode->isEnabled());
  EXPECT_EQ(summary.ColInput, "Gene_ID");
}

} // namespace
