/*
 * Hashes a file with OpenSSL's digest functions and picks the published sum out of a checksum
 * file's text. Both functions return lower-case hex, so their results compare as plain strings.
 * Both also report failure as an empty string, so a caller has to rule out empty before comparing.
 */
#include "download/Md5.h"

#include <openssl/evp.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <vector>

namespace download {

std::string Md5OfFile(const std::filesystem::path& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return "";
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return "";
  std::vector<char> buffer(1 << 20);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = in.gcount();
    // The last read usually comes up short and ends the loop, yet gcount still holds the tail that
    // must be hashed.
    if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1)
      return "";
  }
  if (in.bad()) return "";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

std::string Md5FromChecksumText(const std::string& Text) {
  size_t from = 0;
  while (from < Text.size() && std::isspace(static_cast<unsigned char>(Text[from])))
    ++from;
  std::string sum;
  // Takes up to 33 digits, one more than a sum has, so that a longer run of hex digits is refused
  // instead of cut to 32.
  for (size_t i = from; i < Text.size() && sum.size() < 33; ++i) {
    const unsigned char c = static_cast<unsigned char>(Text[i]);
    if (!std::isxdigit(c)) break;
    sum += static_cast<char>(std::tolower(c));
  }
  return sum.size() == 32 ? sum : std::string();
}

} // namespace download
