/*
 * Checks the text blocks of a quote (customer, bank and seller) and the trip of the settings
 * through the INI file. The block tests pass values straight into plain functions and compare the
 * exact text, line breaks included. The settings test builds an application data object first,
 * loads, saves, edits the file and loads again, and takes that object down last.
 */
#include "apps/tarifex/QuoteDetails.h"
#include "apps/tarifex/TarifexSettings.h"
#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarifex;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(QuoteDetails, CustomerBlock) {
  EXPECT_EQ(CustomerDetails("", "", "", ""), "");
  EXPECT_EQ(CustomerDetails("Ana Pop", "Univ. Cluj", "RO", "ana@ubb.ro"),
            "\r\nCustomer: \r\n"
            "        Name: Ana Pop\r\n"
            "        Organization: Univ. Cluj / RO\r\n"
            "        Email: ana@ubb.ro");
  // The country is shown only with the organisation.
  EXPECT_EQ(CustomerDetails("", "", "RO", "a@b.c"), "\r\nCustomer: \r\n        Email: a@b.c");
  // With a name alone the block ends in a line break; the email line, when present, comes last and
  // has none.
  EXPECT_EQ(CustomerDetails("Ana", "", "", ""), "\r\nCustomer: \r\n        Name: Ana\r\n");
}

TEST(QuoteDetails, BankDetailsFromTheFileOrBuiltIn) {
  TTarifexSettings settings;
  settings.BankName = "First Bank";
  settings.BankIban = "RO00 TEST";
  // No details file exists in this folder yet, so the text is built from the settings. The file
  // has to be written after this call.
  const std::string builtIn = BankDetailsText(TestHome() / "prog", settings);
  EXPECT_NE(builtIn.find("Bank: First Bank\r\n"), std::string::npos);
  EXPECT_NE(builtIn.find("IBAN (for payments in EUR): RO00 TEST\r\n"), std::string::npos);
  EXPECT_NE(builtIn.find("Reason for transfer: software"), std::string::npos);
  EXPECT_NE(builtIn.find("IMPORTANT!"), std::string::npos);
  EXPECT_NE(builtIn.find("\"OUR\""), std::string::npos);

  // The file is 8-bit text: Windows-1252 bytes come out as UTF-8.
  WriteTestFile("prog/QuorvelWireTransferDetails.txt", "Bank: Caf\xE9 Bank\r\nIBAN: X");
  EXPECT_EQ(BankDetailsText(TestHome() / "prog", settings), "Bank: Caf\xC3\xA9 Bank\r\nIBAN: X");
}

TEST(QuoteDetails, SellerBlockLeavesOutEmptyLines) {
  TTarifexSettings settings;
  settings.SellerLines = {"Quarn Design", "", "Cluj", "VAT RO1"};
  EXPECT_EQ(SellerBlock(settings),
            (std::vector<std::string>{"        Quarn Design", "        Cluj", "        VAT RO1"}));
}

TEST(TarifexSettings, DefaultsWrittenBackAndEditedValuesRead) {
  foundation::testing_hooks::ForgetAppDataConstructed();
  auto app = std::make_unique<foundation::TAppData>("Tarifex Settings Test", "TTest");
  TTarifexSettings s = LoadSettings();
  EXPECT_EQ(s.ExchangeRateUrl, "");
  EXPECT_EQ(s.InternetTestUrl, "https://www.ncbi.nlm.nih.gov/");
  EXPECT_EQ(s.OrderEmail, "orders@example.com");
  SaveSettings(s);
  {
    foundation::TQuarnIniFile ini("Settings");
    // The address is empty, yet its key must be written, so that a user finds it in the file and
    // can fill it in.
    EXPECT_TRUE(ini.ValueExists("ExchangeRateURL"));
    EXPECT_TRUE(ini.ValueExists("Seller4"));
    ini.Write("ExchangeRateURL", "https://example.com/rate.txt");
    ini.Write("Seller2", "Main Street 1");
  }
  s = LoadSettings();
  EXPECT_EQ(s.ExchangeRateUrl, "https://example.com/rate.txt");
  // The keys count from 1 and the vector from 0, so Seller2 is element 1.
  EXPECT_EQ(s.SellerLines[1], "Main Street 1");
  app.reset();
  foundation::testing_hooks::ForgetAppDataConstructed();
}
