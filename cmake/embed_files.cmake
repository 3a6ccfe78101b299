# Writes a C++ source holding the given text files, so the game carries its levels inside the
# binary, the same on the desktop and on the web.
# Inputs: OUTPUT, FUNCTION, BASE (prefix stripped from names), FILES (;-separated).
set(body "")
foreach(f IN LISTS FILES)
  file(READ "${f}" content)
  file(RELATIVE_PATH rel "${BASE}" "${f}")
  string(APPEND body "      {\"${rel}\", R\"penstroke_file(${content})penstroke_file\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the asset files; do not edit.
#include <string_view>
#include <utility>
#include <vector>

namespace ps {

const std::vector<std::pair<std::string_view, std::string_view>>& ${FUNCTION}() {
  static const std::vector<std::pair<std::string_view, std::string_view>> files = {
${body}  };
  return files;
}

}  // namespace ps
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
