#pragma once
// The update checker: downloads the news file from the maker's web server at start-up (after a
// delay) and on demand, and tells whether it holds a new item or a newer program version.
//
// The news address is a setting (key "URLNewsFile" of the section "Updater"), empty by default:
// without it no request is ever made. The downloaded file replaces "OnlineNews.bin" in the
// program's data folder only after a complete 2xx answer no larger than kMaxNewsBytes.
#include "apps/dnawelto/ui/ciUpdaterRec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace dnawelto {

enum TCheckWhen { cwNever = 0, cwNow = 1, cwPerDay = 2 };

// Compares version texts number by number ("14.10.0" > "14.9.0"); a missing field counts as 0
// and the text after a field's digits breaks ties. -1, 0 or 1.
int CompareVersionTexts(const std::string& a, const std::string& b);

class TUpdater {
public:
  static constexpr std::int64_t kMaxNewsBytes = 1024 * 1024;
  static constexpr const char* kSection = "Updater";
  static constexpr const char* kNewsFileName = "OnlineNews.bin";

  // Only one updater may exist at a time ("Updater already created!").
  explicit TUpdater(const std::string& aURLNewsFile);
  ~TUpdater(); // saves the INI values
  TUpdater(const TUpdater&) = delete;
  TUpdater& operator=(const TUpdater&) = delete;

  // The program's updater at start-up: the addresses from the settings, a start delay of 6
  // seconds on the developer's machine and 40 otherwise, and CheckForNews.
  static std::unique_ptr<TUpdater> CreateAtStartUp();
  // The addresses kept as settings in the section "Updater" (empty when not set).
  static std::string NewsAddressSetting();
  static std::string DownloadAddressSetting();
  static std::string ReleaseHistoryAddressSetting();

  void SetDefaults();
  void CheckForNews();
  // Downloads and reads the news file; false when no address is set, the download failed or
  // the file is invalid.
  bool GetNews();
  bool IsTimeToCheckAgain() const;
  bool NewVersionFound() const;
  // The INI values of the section "Updater" (FileName is the program's INI file).
  void LoadFrom(const std::string& FileName);
  void SaveTo(const std::string& FileName) const;
  // The downloaded news file in the program's data folder.
  static std::string NewsFilePath();
  bool HasAddress() const { return !URLNewsFile.empty(); }
  bool TimerActive() const;
  int TimerInterval() const;

  std::function<void()> OnUpdateStart;
  std::function<void()> OnUpdateEnd;
  std::function<void()> OnConnectError;
  std::function<void()> OnHasNews;
  std::function<void()> OnNoNews;
  // Called first when the updater is freed: the window that shows it goes with it.
  std::function<void()> OnFree;

  std::string URLNewsFile;
  std::string URLDownload;
  std::string URLRelHistory;
  int32_t LocalNewsID = 0;
  int32_t Delay = 30; // seconds; 0: at once
  TCheckWhen When = cwPerDay;
  int32_t CheckEvery = 12; // hours
  bool ShowConnectFail = true;
  bool ForceNewsFound = false;
  RNews NewsRec;
  bool HasNews = false;
  double LastUpdate = 0; // date-time of the last successful check
  bool ConnectionError = false;
  // The running program's version without build number (tests set it).
  std::string ProgramVersion;

private:
  void TimerFired();
  static void Fire(const std::function<void()>& event) {
    if (event) event();
  }

  std::unique_ptr<QTimer> Timer;
};

// The updater constructed last and still alive (nullptr when none).
TUpdater* Updater();

} // namespace dnawelto
