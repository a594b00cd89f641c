/*
 * Turns customer fields and settings into finished text blocks whose lines are separated by CR LF.
 * The customer and seller blocks share one indent of eight blanks, while the bank text comes
 * either whole from a file in the program folder or line by line from the settings. The functions
 * keep no state between calls, and the bank text alone depends on the disk.
 */
#include "apps/tarifex/QuoteDetails.h"

#include "foundation/ccIO.h"
#include "platform/CodePage.h"

namespace tarifex {

namespace {
constexpr const char* kIndent = "        ";
// A bank value missing from the settings shows as such rather than as a blank.
std::string OrNotSet(const std::string& value) { return value.empty() ? "(not set)" : value; }
} // namespace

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
  // With the error_code overload a failing file check gives false instead of throwing. A missing
  // file, a folder of that name or a failed read therefore leads to the built-in text below.
  std::error_code ec;
  if (std::filesystem::is_regular_file(custom, ec) && foundation::ReadWholeFile(custom, bytes))
    return platform::AnsiToUtf8(bytes);
  std::string text = "    Please make the payment using the bank details below.\r\n\r\n";
  text += "Bank: " + OrNotSet(settings.BankName) + "\r\n";
  text += "BIC/SWIFT: " + OrNotSet(settings.BankBic) + "\r\n";
  text += "IBAN (for payments in EUR): " + OrNotSet(settings.BankIban) + "\r\n";
  text += "Beneficiary: " + OrNotSet(settings.BankBeneficiary) + "\r\n";
  text += "Reason for transfer: software\r\n\r\n";
  text += "IMPORTANT! Please tell your bank that it has to pay its own fee (transfer type "
          "\"OUR\"). Otherwise a lesser amount reaches us.";
  return text;
}

std::vector<std::string> SellerBlock(const TTarifexSettings& settings) {
  std::vector<std::string> lines;
  // The default settings hold one name and three empty entries, so they yield a single line.
  for (const std::string& line : settings.SellerLines)
    if (!line.empty()) lines.push_back(kIndent + line);
  return lines;
}

} // namespace tarifex
