#pragma once
// Files that are replaced whole: the new content goes to a temporary file in the
// same folder, reaches the disk, and is renamed over the old file, so a failure
// at any point leaves the old file as it was and no partial file behind.
#include <string>
#include <string_view>
#include <system_error>

namespace mv {

// Why the file could not be written (the system's error), or no error; the old
// file, if any, is unchanged on failure.
std::error_code TryWriteFileAtomically(const std::string& path, std::string_view content);
// False when the file could not be written.
bool WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace mv
