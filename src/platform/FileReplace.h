// FileReplace.h: writing a file so that a failure never costs the file it would replace.
#pragma once

#include <functional>
#include <string>

// Has `write` fill a new file beside `path` (same folder, a name of its own), then puts it in
// place of `path` by a rename: the old file, if any, stays whole until the new one is
// complete. False, with nothing left behind and the old file as it was, when the new file
// cannot be made, `write` fails, or `path` names an existing file the user may not write (a
// read-only file is never replaced) or a folder.
bool ReplaceFile(const std::string& path, const std::function<bool(const std::string& partPath)>& write);
