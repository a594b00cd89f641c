#pragma once
// Kelvane's window over a local FTP server, set up as the program does, for the window tests and
// the screenshots.
#include "apps/blasttools/GridCells.h"
#include "apps/blasttools/NcbiFtp.h"
#include "apps/blasttools/tests/KelvaneTestSupport.h"
#include "apps/blasttools/ui/FrmDownloader.h"
#include "foundation-legacy/FileRoutines.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"

#include <QLineEdit>

#include <memory>

namespace kelvane_test {

class KelvaneWindowFixture : public ::testing::Test {
protected:
  KelvaneWindowFixture() { legacy::AppName = blasttools::kKelvaneName; }

  fs::path IniFile() const { return legacy::GetAppIniFileName(true); }
  fs::path DbFolder() const { return testing_support::TestHome() / "blastdb"; }
  fs::path TempFolder() const { return testing_support::TestHome() / "kelvane-temp"; }

  // Settings as a returning user has them: the local server and the test's folders.
  void WriteSettings() {
    platform::IniFile ini(IniFile());
    ini.WriteString(blasttools::kIniSection, "edtNcbiFtp", server.Address());
    ini.WriteString(blasttools::kIniSection, "edtTempPath", TempFolder().string() + "/");
    ini.WriteString(blasttools::kIniSection, "edtBlastInstDir", DbFolder().string() + "/");
    ini.Save();
  }

  void OpenWindow() {
    form = std::make_unique<blasttools::TfrmDownloader>();
    form->InitializeApp();
  }

  // The grid row of a database, 0 when it is not shown.
  int RowOf(const std::string& name) const {
    for (int row = 1; row < form->Grid->RowCount(); ++row)
      if (form->Grid->Cells(blasttools::colName, row) == name) return row;
    return 0;
  }

  platform::ScopedRecordingUI ui;
  download_test::FakeFtpServer server;
  std::unique_ptr<blasttools::TfrmDownloader> form;
};

} // namespace kelvane_test
