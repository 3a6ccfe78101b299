// Where analytics events are kept outside the game. On the desktop a line is appended to a file
// (its folder made first); in the browser it goes to the console and is appended to the local
// storage entry named by the file's path, so it survives a reload.
#pragma once

#include <string>

namespace ps {

// `line` ends with a newline. Returns false when it could not be kept (a full disk, storage
// refused); the caller decides how loudly to say so.
bool AppendEventLine(const std::string& file, const std::string& line);

}  // namespace ps
