/*
 * Decides when to ask for the program's news file, fetches it and reports the outcome through
 * event handlers. CreateAtStartUp builds the updater from the stored settings and calls
 * CheckForNews, which either starts a one-shot timer or calls GetNews at once. GetNews downloads
 * the file, loads it into NewsRec and compares its number with the last one seen. One updater may
 * exist at a time; Updater() gives access to it, and its settings are written back when it is
 * destroyed.
 */
#include "apps/dnawelto/ui/ciUpdater.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccINIFile.h"
#include "foundation/ciInternet.h"
#include "foundation/csSystem.h"
#include "platform/Assert.h"
#include "platform/Clock.h"

#include <QTimer>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>

namespace dnawelto {
namespace {

// Does not own the object: the constructor sets it and the destructor clears it, so it is null
// outside that span.
TUpdater* gUpdater = nullptr;

constexpr double kHoursPerDay = 24.0;

bool IsFirstRun() {
  const foundation::TAppData* app = foundation::CurrentAppData();
  return app && app->RunningFirstTime();
}

// One dotted field: its leading digits as a number and the rest as text.
struct RVersionField {
  unsigned long long Number = 0;
  std::string Rest;
};

// Reads one field from pos and moves pos past the following dot. For "12b.3" it gives 12 and "b",
// leaving pos at the "3". At the end of the text it gives 0 and an empty rest, without moving pos.
RVersionField ParseField(const std::string& text, size_t& pos) {
  RVersionField field;
  // The cast is needed because isdigit is undefined for negative char values.
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    // Once the number reaches 10^12, further digits are skipped but not added, so a long run of
    // digits cannot overflow it.
    if (field.Number < 1'000'000'000'000ULL) field.Number = field.Number * 10 + (text[pos] - '0');
    ++pos;
  }
  while (pos < text.size() && text[pos] != '.')
    field.Rest += text[pos++];
  if (pos < text.size()) ++pos; // the dot
  return field;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// Compares field by field, numbers first: "5.2" is below "5.10" because 2 < 10. A shorter text is
// filled up with zero fields, so "5" equals "5.0". With equal numbers the rest decides, so "5.1b"
// is above "5.1". The loop ends because ParseField consumes at least one character while any are
// left.
int CompareVersionTexts(const std::string& a, const std::string& b) {
  const std::string x = Trimmed(a);
  const std::string y = Trimmed(b);
  size_t i = 0;
  size_t j = 0;
  while (i < x.size() || j < y.size()) {
    const RVersionField fa = ParseField(x, i);
    const RVersionField fb = ParseField(y, j);
    if (fa.Number != fb.Number) return fa.Number < fb.Number ? -1 : 1;
    if (fa.Rest != fb.Rest) return fa.Rest < fb.Rest ? -1 : 1;
  }
  return 0;
}

TUpdater* Updater() { return gUpdater; }

TUpdater::TUpdater(const std::string& aURLNewsFile)
    : URLNewsFile(Trimmed(aURLNewsFile)),
      ProgramVersion(foundation::TAppData::GetVersionInfo(false)),
      Timer(std::make_unique<QTimer>()) {
  platform::Assert(gUpdater == nullptr, "Updater already created!");
  Timer->setSingleShot(true);
  QObject::connect(Timer.get(), &QTimer::timeout, [this] { TimerFired(); });
  NewsRec.Clear();
  const std::string ini = foundation::TQuarnIniFile::ProgramIniFile();
  if (std::filesystem::exists(ini))
    LoadFrom(ini);
  else
    SetDefaults();
  // Set last, so that an exception earlier in the constructor leaves no pointer to a half-built
  // object.
  gUpdater = this;
}

TUpdater::~TUpdater() {
  // The handler runs while Updater() still returns this object. The exchange empties OnFree first,
  // so it cannot run a second time.
  if (const auto onFree = std::exchange(OnFree, nullptr)) onFree();
  if (gUpdater == this) gUpdater = nullptr;
  Timer.reset();
  // An exception leaving a destructor would end the program, so a failed save is only logged.
  try {
    SaveTo(foundation::TQuarnIniFile::ProgramIniFile());
  } catch (const std::exception& e) {
    foundation::DebugOutput(std::string("Cannot save the updater settings: ") + e.what());
  }
}

std::unique_ptr<TUpdater> TUpdater::CreateAtStartUp() {
  auto updater = std::make_unique<TUpdater>(NewsAddressSetting());
  updater->URLDownload = DownloadAddressSetting();
  updater->URLRelHistory = ReleaseHistoryAddressSetting();
  // Must be set before CheckForNews, which reads it to start the timer. Because the delay is not
  // zero, the request waits for the event loop and the caller still has time to attach its
  // handlers.
  updater->Delay = foundation::TAppData::RunningHome() ? 6 : 40;
  updater->CheckForNews();
  return updater;
}

std::string TUpdater::NewsAddressSetting() {
  return foundation::TQuarnIniFile(kSection).Read("URLNewsFile", "");
}

std::string TUpdater::DownloadAddressSetting() {
  return foundation::TQuarnIniFile(kSection).Read("URLDownload", "");
}

std::string TUpdater::ReleaseHistoryAddressSetting() {
  return foundation::TQuarnIniFile(kSection).Read("URLRelHistory", "");
}

void TUpdater::SetDefaults() {
  NewsRec.Clear();
  When = cwPerDay;
  HasNews = false;
  LocalNewsID = 0;
  LastUpdate = 0;
  // In seconds: five minutes on a first run, otherwise half a minute.
  Delay = IsFirstRun() ? 300 : 30;
  CheckEvery = 12;
  ForceNewsFound = false;
  ShowConnectFail = true;
}

void TUpdater::LoadFrom(const std::string& FileName) {
  (void)FileName; // always the program's INI file
  foundation::TQuarnIniFile ini(kSection);
  LastUpdate = ini.ReadDateEx("LastUpdate_", 0);
  LocalNewsID = ini.Read("LocalCounter", 0);
  const int when = ini.Read("When", static_cast<int>(cwPerDay));
  // A number outside the enum's range falls back to cwPerDay; otherwise the switch in CheckForNews
  // would throw.
  When = when >= cwNever && when <= cwPerDay ? static_cast<TCheckWhen>(when) : cwPerDay;
  CheckEvery = ini.Read("CheckEvery", 12);
  ForceNewsFound = ini.Read("ForceNewsFound", false);
  ShowConnectFail = ini.Read("ShowConnectFail", true);
}

void TUpdater::SaveTo(const std::string& FileName) const {
  (void)FileName;
  foundation::TQuarnIniFile ini(kSection);
  ini.WriteDateEx("LastUpdate_", LastUpdate);
  ini.Write("LocalCounter", LocalNewsID);
  ini.Write("When", static_cast<int>(When));
  ini.Write("CheckEvery", CheckEvery);
  ini.Write("ForceNewsFound", ForceNewsFound);
  ini.Write("ShowConnectFail", ShowConnectFail);
  ini.UpdateFile();
}

std::string TUpdater::NewsFilePath() {
  const foundation::TAppData* app = foundation::CurrentAppData();
  // Without application data only the bare file name is left; GetNews rules that case out before
  // it asks for the path.
  const std::string folder = app ? app->AppDataFolder() : std::string();
  return folder + kNewsFileName;
}

bool TUpdater::IsTimeToCheckAgain() const {
  if (ForceNewsFound) return true;
  const double days = platform::NowAsDateTime() - LastUpdate;
  // Whole hours count: with CheckEvery at 12, 11.9 hours give 11 and are not yet due. A LastUpdate
  // of 0 lies so far back that a check is due.
  const double hours = std::floor(days * kHoursPerDay);
  if (CheckEvery > 0 && hours >= CheckEvery) return true;
  // Applies even when CheckEvery is 0 or less: a check is due from 180 full days on.
  return std::floor(days) > 179;
}

bool TUpdater::NewVersionFound() const {
  if (NewsRec.AppVersion == "?") return false;
  return CompareVersionTexts(NewsRec.AppVersion, ProgramVersion) > 0;
}

void TUpdater::CheckForNews() {
  if (!HasAddress()) return; // the feature is off without an address
  bool due = false;
  switch (When) {
  case cwNever:
    // Even cwNever lets a check through after 180 full days.
    due = std::floor(platform::NowAsDateTime() - LastUpdate) > 179;
    break;
  case cwNow:
    due = true;
    break;
  case cwPerDay:
    due = IsTimeToCheckAgain();
    break;
  default:
    throw platform::EAssertionFailed("Unknown type in TCheckWhen");
  }
  if (!due) return;
  // Seconds become milliseconds, so 40 gives 40000. A delay of 0 runs the download inside this
  // call.
  if (Delay != 0) {
    Timer->setInterval(Delay * 1000);
    Timer->start();
  } else {
    GetNews();
  }
}

bool TUpdater::TimerActive() const { return Timer->isActive(); }

int TUpdater::TimerInterval() const { return Timer->interval(); }

void TUpdater::TimerFired() {
  Timer->stop();
  GetNews();
}

bool TUpdater::GetNews() {
  // A direct call thus replaces a waiting check instead of being followed by a second one.
  Timer->stop();
  HasNews = false;
  // No address, no request; nor without the program's data folder to keep the file in.
  if (!HasAddress() || !foundation::CurrentAppData()) return false;
  Fire(OnUpdateStart);
  const std::string file = NewsFilePath();
  bool result = false;
  if (!foundation::DownloadToFile(URLNewsFile, "", file, true, kMaxNewsBytes)) {
    ConnectionError = true;
    Fire(OnConnectError);
  } else if (!NewsRec.LoadFrom(file)) {
    Fire(OnConnectError);
    if (ShowConnectFail)
      foundation::ShowError(
          foundation::UnescapeEnters("The updater file seems to be invalid. CRLF File: " + file));
    return false;
  } else {
    // Moved only after a file was loaded, so a failed attempt does not postpone the next check.
    LastUpdate = platform::NowAsDateTime();
    // The comparison has to come before LocalNewsID is overwritten. With 7 stored and 8 received
    // there is news; the next fetch of 8 compares 8 with 8 and finds none, unless ForceNewsFound
    // is set.
    HasNews = LocalNewsID < NewsRec.NewsID || ForceNewsFound;
    LocalNewsID = NewsRec.NewsID;
    Fire(HasNews ? OnHasNews : OnNoNews);
    result = true;
  }
  Fire(OnUpdateEnd);
  return result;
}

} // namespace dnawelto
