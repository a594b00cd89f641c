#pragma once
// One news item of the maker's web server and its file "OnlineNews.bin": a headline, a text, the
// newest program version and a "critical update" flag.
//
// File (little-endian): the 12 bytes "QuarnUpdater", version 1 (16 bits), Comment, AppVersion
// (counted UTF-8), NewsID (Int32), NewsHeadline, NewsBody (counted UTF-8), TargetUser (1 byte),
// CriticalUpd (1 byte), ShowCounter (Int32), IsBetaVers (1 byte), 128 reserved zero bytes.
#include <cstdint>
#include <filesystem>
#include <string>

namespace dnawelto {

enum TTargetUser : uint8_t { tuAll = 0 };

inline constexpr const char* kNewsMagic = "QuarnUpdater";
inline constexpr uint16_t kNewsFileVersion = 1;

struct RNews {
  std::string Comment;
  std::string NewsHeadline;
  std::string NewsBody;
  int32_t NewsID = 0;
  uint8_t TargetUser = tuAll; // not acted on
  int32_t ShowCounter = 1;    // stored only
  std::string AppVersion = "?";
  bool CriticalUpd = false;
  bool IsBetaVers = false; // stored only; Clear leaves it

  void Clear();
  // False, with the record cleared, for a missing file, another magic or version, or a file cut
  // short; never raises on a bad file.
  bool LoadFrom(const std::filesystem::path& FileName);
  // Replaces the file (raises the stream's errors when it cannot be written).
  void SaveTo(const std::filesystem::path& FileName) const;
};

} // namespace dnawelto
