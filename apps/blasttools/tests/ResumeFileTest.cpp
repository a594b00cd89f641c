/*
 * Pins down the byte layout in which a catalogue is stored and how loading treats damaged input.
 * The same small catalogue is the starting point of each test: it is compared with bytes assembled
 * by hand, sent through a file and back, and then altered or cut short to provoke refusals. The
 * small helpers build the expected bytes independently of the code under test, so a change of the
 * stored format shows up here.
 */
#include "KelvaneTestSupport.h"

#include "platform/Assert.h"

#include <cstring>

using namespace blasttools;
using namespace kelvane_test;
using testing_support::MessageOf;

namespace {

// Little-endian pieces of the expected bytes.
std::string U32(uint32_t v) {
  // The lowest byte comes first whatever the machine's own order: 5000, which is 0x1388, becomes
  // 88 13 00 00.
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string U64(uint64_t v) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i)
    s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string Dbl(double d) {
  uint64_t v;
  // Copies the bit pattern of the double without converting its value; U64 then puts the bytes in
  // order.
  std::memcpy(&v, &d, 8);
  return U64(v);
}
// A text is stored as its length and then its characters, with no closing zero: "nt" takes 4 + 2 =
// 6 bytes.
std::string Counted(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }

// The nt entry sets UpdateAvailable and CurVolume on purpose: neither is stored, and the round
// trip checks that both come back at their defaults. The env_nr entry has no volume and covers the
// empty case.
void FillCatalogue(TBlastKelvane& catalogue) {
  TBlastFile& nt = catalogue.Add();
  nt.ID = 13;
  nt.Name = "nt";
  nt.GetIt = true;
  nt.DateOnFTP = 45000.5;
  nt.DateDownloaded = 45001.25;
  nt.UpdateAvailable = true;
  TVolume& v = nt.AddVolume();
  v.Name = "nt.00.tar.gz";
  // Larger than 4,294,967,295, so a size squeezed into 32 bits would be noticed.
  v.Size = 5'000'000'000LL;
  v.DownComplete = true;
  v.Unpacked = false;
  v.DateDownloaded = 45001.0;
  nt.CurVolume = &v;
  TBlastFile& env = catalogue.Add();
  env.ID = 3;
  env.Name = "env_nr";
}

} // namespace

TEST(ResumeFile, BytesFollowTheLayout) {
  TBlastKelvane catalogue;
  FillCatalogue(catalogue);
  // The file head takes 4 + 13 characters + 4 for the number of databases, 21 bytes in all.
  std::string expected = Counted("Marvethune001") + U32(2);
  const auto database = [](int32_t id, const std::string& name, bool get, double onFtp,
                           double downloaded) {
    const std::string block = Counted("\r\nTBlastFile001") + U32(static_cast<uint32_t>(id)) +
                              Counted(name) + std::string(1, get ? 1 : 0) + Dbl(onFtp) +
                              Dbl(downloaded) + U32(0) + U32(0);
    // The size in front counts the block without itself, 54 bytes for nt. The number of volumes
    // follows outside the block.
    return U32(static_cast<uint32_t>(block.size())) + block;
  };
  // A volume block is 112 bytes long. The two single bytes after the size are DownComplete and
  // Unpacked.
  const std::string volume = Counted("\r\nTVolume001") + Counted("nt.00.tar.gz") +
                             U64(5'000'000'000ULL) + std::string(1, 1) + std::string(1, 0) +
                             Dbl(45001.0) + std::string(2, 0) + std::string(60, 0);
  expected += database(13, "nt", true, 45000.5, 45001.25) + U32(1) +
              U32(static_cast<uint32_t>(volume.size())) + volume;
  expected += database(3, "env_nr", false, 0, 0) + U32(0);
  EXPECT_EQ(catalogue.SaveToBytes(), expected);
}

TEST(ResumeFile, RoundTripKeepsWhatIsStored) {
  TBlastKelvane catalogue;
  FillCatalogue(catalogue);
  const fs::path file = testing_support::TestHome() / "Kelvane/ResumeData.bin";
  ASSERT_TRUE(catalogue.SaveToFile(file));
  TBlastKelvane loaded;
  loaded.LoadFromFile(file);
  ASSERT_EQ(loaded.Count(), 2);
  const TBlastFile& nt = loaded.File(0);
  EXPECT_EQ(nt.ID, 13);
  EXPECT_EQ(nt.Name, "nt");
  EXPECT_TRUE(nt.GetIt);
  EXPECT_EQ(nt.DateOnFTP, 45000.5);
  EXPECT_EQ(nt.DateDownloaded, 45001.25);
  EXPECT_FALSE(nt.UpdateAvailable);
  EXPECT_EQ(nt.CurVolume, nullptr);
  ASSERT_EQ(nt.Count(), 1);
  EXPECT_EQ(nt.Volume(0).Name, "nt.00.tar.gz");
  EXPECT_EQ(nt.Volume(0).Size, 5'000'000'000LL);
  EXPECT_TRUE(nt.Volume(0).DownComplete);
  EXPECT_FALSE(nt.Volume(0).Unpacked);
  EXPECT_EQ(nt.Volume(0).DateDownloaded, 45001.0);
  // The parent must be the loaded entry, not the one that was saved.
  EXPECT_EQ(nt.Volume(0).Parent, &nt);
  EXPECT_EQ(loaded.File(1).Name, "env_nr");
  // Saving again also catches stored fields that have no check of their own above.
  EXPECT_EQ(loaded.SaveToBytes(), catalogue.SaveToBytes());
}

TEST(ResumeFile, DamagedFilesAreRefused) {
  TBlastKelvane catalogue;
  FillCatalogue(catalogue);
  const std::string good = catalogue.SaveToBytes();
  TBlastKelvane loaded;
  // The layout is intact and just the last digit of the head differs, so the whole text has to
  // match.
  EXPECT_EQ(MessageOf([&] { loaded.LoadFromBytes(Counted("Marvethune002") + U32(0)); }),
            "Unsupported file!");
  EXPECT_EQ(MessageOf([&] { loaded.LoadFromBytes("x"); }), "Unsupported file!");
  std::string badHeader = good;
  // The first match lies in the nt block. Replacing one letter keeps all lengths valid, so it is
  // the header check that must object.
  badHeader[badHeader.find("TBlastFile001")] = 'X';
  EXPECT_EQ(MessageOf([&] { loaded.LoadFromBytes(badHeader); }),
            "TBlastFile - Invalid file header");
  std::string badVolume = good;
  badVolume[badVolume.find("TVolume001")] = 'X';
  EXPECT_EQ(MessageOf([&] { loaded.LoadFromBytes(badVolume); }), "TVolume - Invalid file header");
  // The catalogue keeps what was read before the damage.
  EXPECT_EQ(loaded.Count(), 1);
  // Every cut of the file is refused with an exception, never a crash.
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_THROW(loaded.LoadFromBytes(good.substr(0, cut)), std::exception) << cut;
  std::string hugeLength = good;
  // Offset 21 is the first byte after the file head, where the size of the nt block stands. It now
  // claims 5000 bytes although the whole file has 265.
  hugeLength.replace(21, 4, U32(5000));
  EXPECT_THROW(loaded.LoadFromBytes(hugeLength), platform::EAssertionFailed);
}
