#pragma once
// The customer and bank-details texts of the quote and the bank-details window.
#include "apps/tarifex/TarifexSettings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarifex {

inline constexpr const char* kBankDetailsFile = "QuorvelWireTransferDetails.txt";

// Empty when every field is empty; else a line break, "Customer: " and the given fields, each
// on an indented line (the country only after the organisation; the e-mail line ends without a
// line break).
std::string CustomerDetails(const std::string& name, const std::string& organisation,
                            const std::string& country, const std::string& email);

// The text of QuorvelWireTransferDetails.txt in the program folder (8-bit text) when it exists,
// else the built-in text made of the bank data of the settings.
std::string BankDetailsText(const std::filesystem::path& programFolder,
                            const TTarifexSettings& settings);

// The seller block of the quote: the non-empty seller lines, indented.
std::vector<std::string> SellerBlock(const TTarifexSettings& settings);

} // namespace tarifex
