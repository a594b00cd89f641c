#include "apps/tarifex/QuoteDetails.h"

#include "foundation/ccIO.h"
#include "platform/CodePage.h"

namespace tarifex {

namespace {
constexpr const char* kIndent = "        ";
}

std::string CustomerDetails(const std::string& name, const std::string& organisation,
                            const std::string& country, const std::string& email) {
  if (name.empty() && organisation.empty() && country.empty() && email.empty()) return {};
  std::string text = "\r\nCustomer: \r\n";
  if (!name.empty()) text += std::string(kIndent) + "Name: " + name + "\r\n";
  if (!organisation.empty())
    text += std::string(kIndent) + "Organization: " + organisation + " / " + country + "\r\n";
  if (!email.empty()) text += std::string(kIndent) + "Email: " + email;
  return text;
}

std::string BankDetailsText(const std::filesystem::path& programFolder,
                            const TTarifexSettings& settings) {
  const std::filesystem::path custom = programFolder / kBankDetailsFile;
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::is_regular_file(custom, ec) && foundation::ReadWholeFile(custom, bytes))
    return platform::AnsiToUtf8(bytes);
  return "    Please make the payment using the bank details below.\r\n"
         "\r\n"
         "Bank: " +
         settings.BankName +
         "\r\n"
         "BIC/SWIFT: " +
         settings.BankBic +
         "\r\n"
         "IBAN (for payments in EUR): " +
         settings.BankIban +
         "\r\n"
         "Beneficiary: " +
         settings.BankBeneficiary +
         "\r\n"
         "Reason for transfer: software\r\n"
         "\r\n"
         "IMPORTANT! Please tell your bank that it has to pay its own fee (transfer type "
         "\"OUR\"). Otherwise a lesser amount reaches us.";
}

std::vector<std::string> SellerBlock(const TTarifexSettings& settings) {
  std::vector<std::string> lines;
  for (const std::string& line : settings.SellerLines)
    if (!line.empty()) lines.push_back(kIndent + line);
  return lines;
}

} // namespace tarifex
