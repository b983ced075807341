#pragma once
// ReadLines: the lines of a text file (none when it is missing), for the tests of files a run writes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lf::test {

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace lf::test
