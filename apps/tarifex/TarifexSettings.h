#pragma once
// The calculator's settings that are business data or addresses rather than choices made in the
// window: the exchange-rate file, the connectivity test page, the order e-mail address, the
// seller block of the quote, the seller's pages and the bank data. They live in the section
// "Settings" of the program's INI file; every key is written back at exit so that it can be
// found and edited there.
#include <string>
#include <vector>

namespace tarifex {

inline constexpr const char* kSettingsSection = "Settings";

struct TTarifexSettings {
  // Euro cents per US dollar as a plain integer; empty: the rate is not fetched.
  std::string ExchangeRateUrl;
  std::string InternetTestUrl;
  std::string OrderEmail = "orders@example.com";
  // The seller block of the quote; empty lines are left out.
  std::vector<std::string> SellerLines = {"Quarn Design", "", "", ""};
  std::string HowToOrderUrl;
  std::string ResellerUrl;
  std::string ContactUrl;
  std::string ModulesUrl;
  std::string BankName;
  std::string BankBic;
  std::string BankIban;
  std::string BankBeneficiary;
};

// Reads the section of the program's INI file; missing keys keep the defaults.
TTarifexSettings LoadSettings();
void SaveSettings(const TTarifexSettings& settings);

} // namespace tarifex
