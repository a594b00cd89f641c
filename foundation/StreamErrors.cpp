/*
 * Builds the messages of the two file errors from the quoted path and the system's text for the
 * given errno value.
 */
#include "foundation/StreamErrors.h"

#include <cstring>

namespace foundation {

EFOpenError::EFOpenError(const std::filesystem::path& file, int error)
    : EStreamError("Cannot open file \"" + file.string() + "\". " + std::strerror(error)) {}

EFCreateError::EFCreateError(const std::filesystem::path& file, int error)
    : EStreamError("Cannot create file \"" + file.string() + "\". " + std::strerror(error)) {}

} // namespace foundation
