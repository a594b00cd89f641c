#pragma once
// Checked reads of the project and predefined-pipeline files: every count read from the file is
// held against the bytes that remain before anything is read or allocated for it, and a value
// cut off by the end of the file raises EReadError instead of reading as zeros.
#include <cstdint>
#include <string>

namespace legacy {
class TReadCachedStream;
}

namespace pipeline {

int64_t RemainingBytes(legacy::TReadCachedStream& Stream);
// Raises foundation::EReadError when fewer than Count bytes remain.
void RequireBytes(legacy::TReadCachedStream& Stream, int64_t Count);
uint32_t ReadCardinalChecked(legacy::TReadCachedStream& Stream);
int32_t ReadIntegerChecked(legacy::TReadCachedStream& Stream);
// A 32-bit count and that many bytes, unchanged.
std::string ReadCountedBytes(legacy::TReadCachedStream& Stream);
// A 32-bit count and that many bytes of UTF-8 (bytes that are not UTF-8 read as Windows-1252).
std::string ReadCountedUtf8(legacy::TReadCachedStream& Stream);

} // namespace pipeline
