#pragma once
// Projects for the window tests and screenshots: the design fixture (four probes, five targets)
// with a taxonomy table, a small hit-map project (three probes, two targets) and a calculator
// project; and the design window and the calculator opened the way the program opens them.
#include "apps/mixora/tests/DesignFixture.h"
#include "apps/mixora/ui/FrmHPC.h"
#include "apps/mixora/ui/FrmHpcMan.h"
#include "apps/mixora/ui/FrmPPD.h"
#include "apps/mixora/ui/FrmSettings.h"

#include <QCheckBox>
#include <QSpinBox>

#include <string>

namespace mixora::testing {

inline const char* const TaxonomyComment =
    "{Row 0= This comment, Row 1= RowCount, Row 2= ColCount, Row 4^= Columns width, Row "
    "4+ColCount= Content. The colums are separated by a \"space vertical space\" marker. This "
    "means thea the last element should also end with a \"space vertical space\" marker.}";

// A taxonomy table whose rows name the given sequences (genus of each in Genera).
inline std::string TaxonomyTable(const std::vector<std::pair<std::string, std::string>>& Rows) {
  std::string text = std::string(TaxonomyComment) + "\r\n" + std::to_string(Rows.size() + 1) +
                     "\r\n9\r\n077\r\n077\r\n114\r\n120\r\n110\r\n119\r\n128\r\n171\r\n184\r\n"
                     "Gene | Domain | Phylum | Class | Order | Family | Genus | Species | Strain "
                     "| \r\n";
  for (const auto& [name, genus] : Rows)
    text += "16S | Bacteria | Firmicutes | Bacilli | Bacillales | Bacillaceae | " + genus + " | " +
            genus + " sp. | " + name + " | \r\n";
  return text;
}

// The design fixture with its taxonomy table; returns the project folder.
inline std::string WriteDesignProject() {
  const std::string project = WriteFixtureProject();
  testing_support::WriteTestFile("Proj/Taxonomy/Taxonomy.TAX", TaxonomyTable({{"P1", "Bacillus"},
                                                                              {"P2", "Vibrio"},
                                                                              {"P3", "Vibrio"},
                                                                              {"P4", "Bacillus"},
                                                                              {"T1", "Bacillus"},
                                                                              {"T2", "Vibrio"},
                                                                              {"T3", "Vibrio"},
                                                                              {"T4", "Listeria"},
                                                                              {"T5", "Bacillus"}}));
  return project;
}

// Three probes, two targets and a complete taxonomy table.
inline std::string WriteHitMapProject() {
  const char* probes[] = {"ACGTACGTACGTACGTACGT", "AAAAACCCCCGGGGGTTTTT", "AAAAACCCCCAAGGGTTTTT"};
  const char* targets[] = {"ACCTACGTAGGTACGTTCGT", "AAAAACCCCCAGGGGTTTTT"};
  for (int i = 0; i < 3; ++i)
    testing_support::WriteTestFile("Hit/Probes/Q" + std::to_string(i + 1) + ".fasta",
                                   ">Q\r\n" + std::string(probes[i]) + "\r\n");
  for (int i = 0; i < 2; ++i)
    testing_support::WriteTestFile("Hit/Targets/S" + std::to_string(i + 1) + ".fasta",
                                   ">S\r\n" + std::string(targets[i]) + "\r\n");
  testing_support::WriteTestFile("Hit/Taxonomy/Taxonomy.TAX", TaxonomyTable({{"Q1", "Bacillus"},
                                                                             {"Q2", "Vibrio"},
                                                                             {"Q3", "Vibrio"},
                                                                             {"S1", "Bacillus"},
                                                                             {"S2", "Vibrio"}}));
  return (testing_support::TestHome() / "Hit").string() + "/";
}

// One probe and one target that match; returns the project folder.
inline std::string WriteCalculatorProject() {
  testing_support::WriteTestFile("H/Probes/P1.FASTA", ">P1\r\nACGTACGTACGTACGTACGT\r\n");
  testing_support::WriteTestFile("H/Targets/T1.FASTA", ">T1\r\nACGTACGTACGTACGTACGT\r\n");
  return (testing_support::TestHome() / "H").string() + "/";
}

// The settings file of the test home.
inline std::string MixoraTestIni() { return (testing_support::TestHome() / "Mixora.INI").string(); }

// The design window with its settings dialog, initialized on the test home's settings file.
struct ROpenedDesignWindow {
  TfrmSettings settings;
  TfrmPPD ppd{MixoraTestIni(), settings};
  ROpenedDesignWindow() { ppd.Initialize(); }

  // Loads Project and runs step 1 to its end with the given mismatch threshold; false when the
  // project does not load.
  bool RunStepOne(const std::string& Project, int Threshold) {
    if (!ppd.LoadProjectFiles(Project)) return false;
    ppd.spnMismThres1->setValue(Threshold);
    ppd.ComputeMisTable();
    ppd.WaitForJob();
    return true;
  }
};

// The calculator and its file manager on Project, the manager loading the project's files itself.
struct ROpenedCalculator {
  TfrmHpcMan manager;
  TfrmHPC hpc;
  explicit ROpenedCalculator(const std::string& Project)
      : manager(Project, MixoraTestIni()), hpc(Project, MixoraTestIni(), manager) {
    manager.chkAutoLoad->setChecked(true);
    hpc.Prepare();
  }
};

} // namespace mixora::testing
