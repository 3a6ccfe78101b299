/*
 * Searches a list of folders for the DejaVu Sans files and takes the first that holds the regular
 * face.
 */
#include "platform/render/font_files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ps {
namespace {

bool IsFile(const std::filesystem::path& p) {
  // The error_code overload reports a missing or unreadable folder as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

FontFiles FindDejaVuFonts() {
  std::vector<std::filesystem::path> dirs;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PENSTROKE_FONT_DIR"); env && *env) dirs.emplace_back(env);
  // Debian and Ubuntu, Fedora, Arch, and a hand-installed copy.
  for (const char* d :
       {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
        "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts", "/usr/local/share/fonts/dejavu"})
    dirs.emplace_back(d);
  FontFiles files;
  for (const auto& dir : dirs) {
    // A folder with only the bold face is skipped.
    if (!IsFile(dir / "DejaVuSans.ttf")) continue;
    files.regular = (dir / "DejaVuSans.ttf").string();
    files.bold = IsFile(dir / "DejaVuSans-Bold.ttf") ? (dir / "DejaVuSans-Bold.ttf").string() : files.regular;
    break;
  }
  return files;
}

}  // namespace ps
