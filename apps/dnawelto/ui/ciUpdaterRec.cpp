/*
 * Moves one news item between memory and a stream as a fixed run of fields. Nothing in the file
 * labels a field, so the loader and the writer must keep the same order and the same padding size.
 * A failed load ends in a cleared record and a false result, while a failed save lets the stream's
 * exception through.
 */
#include "apps/dnawelto/ui/ciUpdaterRec.h"

#include "foundation/ccStreamBuff.h"

#include <exception>

namespace dnawelto {

namespace {
constexpr int kReservedBytes = 128;
}

void RNews::Clear() {
  Comment.clear();
  NewsHeadline.clear();
  NewsBody.clear();
  NewsID = 0;
  TargetUser = tuAll;
  ShowCounter = 1;
  AppVersion = "?";
  CriticalUpd = false;
}

bool RNews::LoadFrom(const std::filesystem::path& FileName) {
  Clear();
  try {
    auto stream = foundation::TQuarnBuffStream::CreateRead(FileName);
    stream->MagicNo = kNewsMagic;
    if (stream->ReadMagicVer() != kNewsFileVersion) return false;
    // Fields go into a copy that replaces the record only after the padding is read, so a file cut
    // off inside NewsBody leaves no half-filled item behind.
    RNews read = *this;
    read.Comment = stream->ReadStringU();
    read.AppVersion = stream->ReadStringU();
    read.NewsID = stream->ReadInteger();
    read.NewsHeadline = stream->ReadStringU();
    read.NewsBody = stream->ReadStringU();
    read.TargetUser = stream->ReadByte();
    read.CriticalUpd = stream->ReadBoolean();
    read.ShowCounter = stream->ReadInteger();
    read.IsBetaVers = stream->ReadBoolean();
    stream->ReadPadding(kReservedBytes);
    *this = std::move(read);
    return true;
  } catch (const std::exception&) {
    Clear();
    return false;
  }
}

void RNews::SaveTo(const std::filesystem::path& FileName) const {
  auto stream = foundation::TQuarnBuffStream::CreateWrite(FileName);
  stream->MagicNo = kNewsMagic;
  stream->WriteMagicVer(kNewsFileVersion);
  stream->WriteStringU(Comment);
  stream->WriteStringU(AppVersion);
  stream->WriteInteger(NewsID);
  stream->WriteStringU(NewsHeadline);
  stream->WriteStringU(NewsBody);
  stream->WriteByte(TargetUser);
  stream->WriteBoolean(CriticalUpd);
  stream->WriteInteger(ShowCounter);
  stream->WriteBoolean(IsBetaVers);
  stream->WritePadding(kReservedBytes);
  stream->Close();
}

} // namespace dnawelto
