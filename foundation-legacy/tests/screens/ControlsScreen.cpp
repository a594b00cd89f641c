/*
 * Builds one form out of the older controls, gives each a typical value and saves a picture of the
 * whole at a fixed size. The controls are children of the form, which lives on the stack and takes
 * them with it at the end. The check asks that a picture was saved, not how it looks.
 */
#include "foundation-legacy/ui/PathEdit.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "platform/testing/Screens.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// The older controls as the pipeline's windows use them: the BLAST query file, the expect
// threshold, the search window's delay and database list, and a scroll box of results.
TEST(Screens, LegacyControls) {
  QWidget form;
  auto* layout = new QFormLayout(&form);

  auto* path = new legacy::TPathEdit(&form);
  path->setText("/home/user/Projects/run1/queries.fasta");
  layout->addRow("Query file:", path);

  auto* expect = new legacy::TQuarnDecSpin(&form);
  expect->SetMaxValue(10);
  expect->SetValue(0.001);
  expect->setFixedWidth(80);
  layout->addRow("Expect threshold:", expect);

  auto* delay = new legacy::TQuarnSpinEdit(&form);
  delay->SetValue(3);
  delay->setFixedWidth(80);
  layout->addRow("Delay (seconds):", delay);

  auto* database = new legacy::TQuarnComboBox(&form);
  // Dual mode splits each item at the bar: the part before it is the name that SelectItem looks
  // for, the part after it is what the box shows. Selecting "protein" therefore displays
  // "Protein".
  database->SetIsDualItem(true);
  database->SetItems({"nuccore|Nucleotide", "protein|Protein", "assembly|Assembly"});
  database->SelectItem("protein");
  layout->addRow("Database:", database);

  auto* box = new legacy::TQuarnScrollBox(&form);
  auto* results = new QLabel(
      "NC_000913.3  Escherichia coli str. K-12 substr. MG1655, complete genome\n"
      "NC_002695.2  Escherichia coli O157:H7 str. Sakai DNA, complete genome\n"
      "NC_011750.1  Escherichia coli IAI39 chromosome, complete genome\n"
      "NC_017634.1  Escherichia coli O83:H1 str. NRG 857C chromosome, complete genome\n"
      "NC_018658.1  Escherichia coli O104:H4 str. 2011C-3493 chromosome, complete genome\n"
      "NC_013361.1  Escherichia coli O26:H11 str. 11368 DNA, complete genome");
  results->setMargin(4);
  // The label is created without a parent, so it is this call that puts it inside the box.
  box->setWidget(results);
  box->setMinimumHeight(90);
  layout->addRow("Results:", box);

  EXPECT_FALSE(testing_support::SaveScreen(form, "legacy_controls", 460, 260).isEmpty());
}
