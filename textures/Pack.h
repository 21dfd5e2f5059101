// Pack.h: writes the bitmap pack that the editor reads at start.
//
// Layout (32-bit little-endian integers): entry count N; N pairs (byte offset of the entry,
// byte size of the entry); then at each offset the width, the height and width x height pixels
// of 4 bytes (blue, green, red, 0), bottom row first. The editor takes entry k for the k-th
// bitmap it asks for and never looks at names, so `bmpFiles` must follow the editor's list of
// requests (state/PackEntries.h).
#pragma once

#include <string>
#include <vector>

// Reads each BMP file back (so the pack holds exactly what the files hold) and writes the pack.
// Throws std::runtime_error when a file cannot be read or the pack cannot be written.
void WritePack(const std::string& path, const std::vector<std::string>& bmpFiles);
