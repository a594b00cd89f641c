/*
 * Removes stray CR characters from a file by copying it block by block through a small state
 * machine into an atomic writer. A probe of the start decides whether the copy is made at all. The
 * only state carried from block to block is whether a CR is still waiting for its next byte.
 * Failures while writing go through Refuse, and the target is replaced only by the final Commit.
 */
#include "foundation-legacy/StrayCR.h"

#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "platform/AtomicFile.h"

#include <fstream>
#include <string>
#include <vector>

namespace legacy {
namespace {

constexpr size_t kProbeSize = 10240;
constexpr size_t kBlockSize = 1048576;

bool HasStrayCR(std::ifstream& In) {
  std::string probe(kProbeSize, '\0');
  In.read(probe.data(), static_cast<std::streamsize>(probe.size()));
  probe.resize(static_cast<size_t>(In.gcount()));
  return probe.find("\r.") != std::string::npos;
}

bool Refuse(const std::filesystem::path& FileName, const std::string& Why) {
  ShowError("Cannot repair the cluster file CRLF" + FileName.string() + "CRLF" + Why);
  return false;
}

} // namespace

bool RepairStrayCR(const std::filesystem::path& FileName,
                   const std::function<void(int64_t Written)>& OnProgress) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec))
    throw EFileError("Input file does not exist!");
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFileError("Input file does not exist!");
  if (!HasStrayCR(in)) return false;
  // A file shorter than the probe leaves the stream in a failed state, in which seekg and later
  // reads would do nothing.
  in.clear();
  in.seekg(0);

  platform::AtomicFileWriter out;
  if (!out.Open(FileName)) return Refuse(FileName, out.Error());
  std::vector<char> block(kBlockSize);
  std::string repaired;
  // A block can grow by one byte: a CR left from the previous block is written in front of an LF
  // that opens this one.
  repaired.reserve(kBlockSize + 1);
  bool pendingCR = false; // a CR whose fate the next byte decides
  int64_t written = 0;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) break;
    repaired.clear();
    for (size_t i = 0; i < got; ++i) {
      const char b = block[i];
      // In "a CR ." the CR is dropped and the point kept. In CR CR LF the first CR is dropped and
      // the second is copied as an ordinary byte, giving CR LF.
      if (pendingCR) {
        if (b == '\n') repaired += '\r';
        repaired += b;
        pendingCR = false;
      } else if (b == '\r') {
        pendingCR = true;
      } else {
        repaired += b;
      }
    }
    if (!out.Write(repaired)) return Refuse(FileName, out.Error());
    written += static_cast<int64_t>(repaired.size());
    if (OnProgress) OnProgress(written);
  }
  // The loop ends on a read error just as at the end of the file; returning before Commit keeps a
  // shortened copy from replacing the original.
  if (in.bad()) return Refuse(FileName, "The file cannot be read.");
  if (pendingCR && !out.Write("\r")) return Refuse(FileName, out.Error());
  if (!out.Commit()) return Refuse(FileName, out.Error());
  return true;
}

} // namespace legacy
