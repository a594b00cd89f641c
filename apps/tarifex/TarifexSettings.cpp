/*
 * Moves the settings between the struct and the INI section through one table of keys and field
 * pointers. Loading and saving both walk that table, so an entry added to it is read and written
 * alike.
 */
#include "apps/tarifex/TarifexSettings.h"

#include "foundation/ccINIFile.h"
#include "foundation/ciInternet.h"

#include <functional>
#include <utility>

namespace tarifex {

namespace {

// Every key with the field it holds.
std::vector<std::pair<std::string, std::string*>> Keys(TTarifexSettings& s) {
  // The pointers lead into s, so s must outlive the table and its SellerLines must not be resized
  // meanwhile.
  std::vector<std::pair<std::string, std::string*>> keys = {
      {"ExchangeRateURL", &s.ExchangeRateUrl},
      {"InternetTestURL", &s.InternetTestUrl},
      {"OrderEmail", &s.OrderEmail},
      {"HowToOrderURL", &s.HowToOrderUrl},
      {"ResellerURL", &s.ResellerUrl},
      {"ContactURL", &s.ContactUrl},
      {"ModulesURL", &s.ModulesUrl},
      {"BankName", &s.BankName},
      {"BankBIC", &s.BankBic},
      {"BankIBAN", &s.BankIban},
      {"BankBeneficiary", &s.BankBeneficiary},
  };
  // Keys are numbered from 1; the four default entries give Seller1 to Seller4.
  for (size_t i = 0; i < s.SellerLines.size(); ++i)
    keys.emplace_back("Seller" + std::to_string(i + 1), &s.SellerLines[i]);
  return keys;
}

} // namespace

TTarifexSettings LoadSettings() {
  TTarifexSettings settings;
  // This must precede the loop, which passes the current field value as the default for its key.
  settings.InternetTestUrl = foundation::kDefaultInternetTestPage;
  foundation::TQuarnIniFile ini(kSettingsSection);
  for (auto& [key, field] : Keys(settings))
    *field = ini.Read(key, *field);
  return settings;
}

void SaveSettings(const TTarifexSettings& settings) {
  // Keys needs a modifiable object, so a copy stands in for the const argument.
  TTarifexSettings copy = settings;
  foundation::TQuarnIniFile ini(kSettingsSection);
  for (auto& [key, field] : Keys(copy))
    ini.Write(key, *field);
}

} // namespace tarifex
