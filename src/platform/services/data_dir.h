// Where the game keeps its files (store, settings, analytics): $XDG_DATA_HOME/penstroke, else
// ~/.local/share/penstroke. The --data-dir flag overrides it for the whole run.
#pragma once

#include <string>

namespace ps {

// The data folder. Not created here; whoever writes a file creates the folder first.
std::string DataDir();
// An empty path clears the override. Call before anything reads DataDir (start-up).
void SetDataDirOverride(std::string path);

}  // namespace ps
