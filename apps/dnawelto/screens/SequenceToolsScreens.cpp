// Screenshots of the sequence tools and viewers with fixture data (build/screens/*.png).
#include "apps/dnawelto/ui/FormSeqViewM.h"

#include "apps/dnawelto/tests/ui/AppDataFixture.h"
#include "apps/dnawelto/ui/FormSeqViewS.h"
#include "apps/dnawelto/ui/FormToolGbk.h"
#include "apps/dnawelto/ui/FormToolIupac.h"
#include "apps/dnawelto/ui/FormToolRC.h"
#include "apps/dnawelto/ui/FormToolReplicator.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvPathEdit.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing_support::SaveScreen;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// Members are destroyed in reverse order, so the recording interface is still in place while the
// program object shuts down.
class SequenceToolsScreens : public ::testing::Test {
protected:
  platform::ScopedRecordingUI ui;
  dnawelto_testing::ScopedAppData app;
};

// The compiler joins the three literals into one unbroken sequence; no line breaks end up in the
// FASTA files built from it.
const char* kRead = "TTGAACTATTTATTTTAGTATTTGGAGCATGAGCTGGAATAGTAGGAACTTCTCTTAGAATTTTAATTCGA"
                    "GCTGAATTAGGACATCCAGGTGCATTAATTGGAGATGATCAAATTTATAATGTAATTGTAACTGCTCATGC"
                    "TTTTGTAATAATTTTTTTTATAGTTATACCAATTATAATTGGAGGATTTGGAAATTGATTAGTACCT";

TEST_F(SequenceToolsScreens, ReverseComplementTool) {
  TFrmRC form;
  // The first 120 bases are followed by a line with the eleven IUPAC ambiguity codes, so the
  // output picture shows how those are complemented as well as A, C, G and T.
  form.mmoInput->setPlainText(QString(kRead).left(120) + "\nRYKMSWBDHVN");
  SaveScreen(form, "seqtool-rc-input", 600, 440);
  form.btnRCClick();
  SaveScreen(form, "seqtool-rc-output", 600, 440);
  form.PageControl1->setCurrentWidget(form.tabReverseFile);
  form.edtPath->SetPath(WriteTestFile("x.fasta", std::string(">x\r\n") + kRead).string());
  SaveScreen(form, "seqtool-rc-file", 600, 440);
}

TEST_F(SequenceToolsScreens, IupacTable) {
  TFrmIUPAC form;
  SaveScreen(form, "seqtool-iupac");
}

TEST_F(SequenceToolsScreens, Dereplicator) {
  // Reads 1, 2 and 4 get this same text and read 3 a different one, so the four files hold two
  // distinct sequences.
  const std::string seq = std::string(">r\r\n") + kRead + "\r\n";
  WriteTestFile("reads/read1.fasta", seq);
  WriteTestFile("reads/read2.fasta", seq);
  WriteTestFile("reads/read3.fasta", ">other\r\nACGTACGTACGTACGTTTGA\r\n");
  WriteTestFile("reads/read4.fasta", seq);
  TFrmDereplic form;
  form.edtPathIpn->SetPath((TestHome() / "reads").string());
  // The change handler is called directly, so the test does not rely on SetPath raising it. The
  // files must already be in the folder by now.
  form.edtPathIpnPathChanged();
  SaveScreen(form, "seqtool-dereplicator", 600, 560);
  form.btnDereplicateClick();
  form.btnOkClick();
  SaveScreen(form, "seqtool-dereplicator-report", 600, 560);
}

TEST_F(SequenceToolsScreens, GenBankConverter) {
  const fs::path folder = TestHome() / "gbk";
  fs::create_directories(folder);
  // The converter works on a copy, which keeps the folder it is pointed at apart from the shared
  // test data. copy_file does not create folders and fails if the target exists, hence the fresh
  // folder made first.
  fs::copy_file(testing_support::TestDataDir() / "genbank" / "cor6_6.gb", folder / "cor6_6.gb");
  TfrmGbkConv form;
  form.Directory->SetDirectory(folder.string());
  SaveScreen(form, "seqtool-gbk", 720, 560);
  // The folder holds just the copied file, so item 0 is that file; the list has to be filled by
  // SetDirectory before this.
  form.FileList->item(0)->setSelected(true);
  form.btnConvertClick();
  SaveScreen(form, "seqtool-gbk-converted", 720, 560);
}

TEST_F(SequenceToolsScreens, SequenceViewers) {
  const fs::path single = WriteTestFile("read1.fasta", std::string(">read1 COI\r\n") + kRead);
  TfrmSeqViewS viewer;
  viewer.LoadFile(single.string());
  SaveScreen(viewer, "seqview-single", 640, 420);

  const fs::path multi = testing_support::TestDataDir() / "genbank" / "cor6_6.gb";
  TfrmSeqViewM text;
  text.LoadFile(multi.string());
  SaveScreen(text, "seqview-multi", 640, 420);
}

} // namespace
} // namespace dnawelto
