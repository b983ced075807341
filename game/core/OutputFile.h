#pragma once
// OutputFile: opens the file a run writes its record into (a trace, a report), created or
// truncated, with the one error message every such file gives when it cannot be opened.
#include <cstdio>
#include <string>

namespace lf {

class OutputFile {
 public:
  OutputFile() = delete;

  // The open file, or null with `error` set: "cannot open the <what> file '<path>': <reason>".
  static std::FILE* Open(const std::string& path, const char* what, std::string& error);
};

}  // namespace lf
