// The search and link task panels over the NCBI database list.
#include "MainWindowFixture.h"

#include "apps/pipeline/NcbiDatabases.h"
#include "apps/pipeline/eLink.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/ui/FormELink.h"
#include "apps/pipeline/ui/FormESearch.h"
#include "foundation-legacy/ui/QuarnControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace pipeline_test;

namespace {

class SearchLinkPanels : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    ui.Clear();
  }
  // Picks a database in a list as the user does.
  static void Pick(legacy::TQuarnComboBox* list, const std::string& code) {
    const int index = list->SelectItem(code);
    ASSERT_GE(index, 0) << code;
    emit list->activated(index);
  }
};

TEST_F(SearchLinkPanels, ANewSearchShowsItsDefaultsAndPickingADatabaseNamesTheColumn) {
  auto& search = static_cast<pipeline::TESearch&>(AddPrimary("Search for IDs in NCBI databases"));
  auto* panel = dynamic_cast<pipeline::TfrmSearch*>(form->Panels().Shown());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->cmbDB->count(), 45);
  EXPECT_EQ(panel->cmbDB->SelectedDualItem(), "Genome");
  EXPECT_EQ(search.Database, "genome"); // the code as the list spells it
  EXPECT_EQ(panel->cmbField->currentText(), "Organism");
  EXPECT_EQ(panel->cmbField->count(), 28);
  EXPECT_EQ(panel->edtColOut->text(), "Genome_ID");
  EXPECT_FALSE(panel->lblWarn->isVisibleTo(panel->grpSettings));

  panel->edtColOut->setText("mine");
  Pick(panel->cmbDB, "nuccore");
  EXPECT_EQ(search.Database, "nuccore");
  EXPECT_EQ(search.ColOutput, "Nucleotide_ID");
  EXPECT_EQ(search.Field, "All Fields");
  EXPECT_EQ(panel->cmbField->count(), 33);

  // A database without fields: an editable empty list, the warning, and no typed field stored.
  Pick(panel->cmbDB, "bioproject");
  EXPECT_EQ(panel->cmbField->count(), 0);
  EXPECT_TRUE(panel->cmbField->isEditable());
  EXPECT_TRUE(panel->lblWarn->isVisibleTo(panel->grpSettings));
  panel->cmbField->setEditText("Title");
  panel->edtTerm->setText("soil");
  EXPECT_EQ(search.Field, "");
  EXPECT_EQ(search.Term, "soil");
  panel->spnMaxResults->setValue(250);
  EXPECT_EQ(search.MaxResults, 250);
}

TEST_F(SearchLinkPanels, LinkCommandsAndGenomeToNucleotideFilters) {
  auto& link = static_cast<pipeline::TELink&>(AddPrimary("Get linked IDs in NCBI databases"));
  auto* panel = dynamic_cast<pipeline::TfrmELink*>(form->Panels().Shown());
  ASSERT_NE(panel, nullptr);
  Pick(panel->cmbDBFrom, "genome");
  Pick(panel->cmbDBTo, "nuccore");
  EXPECT_EQ(link.ColInput, "Genome_ID");
  EXPECT_EQ(link.ColOutput, "Nucleotide_ID");
  EXPECT_TRUE(panel->cmbFilter->isVisibleTo(panel->grpSettings));
  EXPECT_FALSE(panel->edtFilter->isVisibleTo(panel->grpSettings));
  panel->cmbFilter->setCurrentText("RefSeqs");
  EXPECT_EQ(link.Term, "srcdb+refseq[prop]");
  panel->cmbFilter->setCurrentIndex(0);
  EXPECT_EQ(link.Term, "");
  panel->radCommands[6]->click();
  EXPECT_EQ(link.Cmd, "prlinks");

  // A command that differs only in case shows the default and stores "neighbor"; a filter value
  // in another case shows its entry and is stored as listed.
  link.Cmd = "PRLINKS";
  link.Term = "WGS[PROP]";
  form->ShowTaskParams();
  EXPECT_TRUE(panel->radCommands[0]->isChecked());
  EXPECT_EQ(panel->cmbFilter->currentText(), "WGS");
  panel->chkSaveXML->click();
  EXPECT_EQ(link.Cmd, "neighbor");
  EXPECT_EQ(link.Term, "wgs[prop]");

  // Another pair keeps a free filter as typed.
  Pick(panel->cmbDBTo, "protein");
  EXPECT_TRUE(panel->edtFilter->isVisibleTo(panel->grpSettings));
  panel->edtFilter->setText("WGS[PROP]");
  EXPECT_EQ(link.Term, "WGS[PROP]");
  EXPECT_EQ(link.ColOutput, "Protein_ID");
}

TEST(NcbiDatabases, CodesNamesAndFieldLists) {
  EXPECT_EQ(pipeline::NcbiDatabaseItems().size(), 45u);
  EXPECT_EQ(pipeline::NcbiIdColumn("NUCCORE"), "Nucleotide_ID");
  EXPECT_EQ(pipeline::NcbiDatabaseName("toolkit"), "NCBI C++ Toolkit");
  const std::vector<std::pair<std::string, size_t>> sizes = {
      {"taxonomy", 19}, {"genome", 28},   {"nuccore", 33}, {"protein", 32}, {"pubmed", 42},
      {"gene", 34},     {"assembly", 43}, {"Genome", 0},   {"sra", 0}};
  for (const auto& [code, size] : sizes)
    EXPECT_EQ(pipeline::NcbiSearchFields(code).size(), size) << code;
}

} // namespace
