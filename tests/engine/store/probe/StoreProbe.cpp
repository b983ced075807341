// store_probe: another process on a store folder, driven by the store tests.
//   store_probe DIR get KEY DEFAULT     prints the value
//   store_probe DIR set KEY VALUE       saves; exit status 0 when saved
//   store_probe DIR set-and-die KEY VALUE
//                                       saves, then kills itself before any cleanup
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: store_probe DIR get|set|set-and-die KEY VALUE\n");
    return 2;
  }
  lf::KeyValueStore store(argv[1]);
  std::string command = argv[2];
  const char* key = argv[3];
  int value = std::atoi(argv[4]);
  if (command == "get") {
    std::printf("%d\n", store.GetInt(key, value));
    return 0;
  }
  if (command == "set" || command == "set-and-die") {
    store.SetInt(key, value);
    bool saved = store.Save();
    if (command == "set-and-die" && saved) std::raise(SIGKILL);
    return saved ? 0 : 1;
  }
  std::fprintf(stderr, "store_probe: unknown command %s\n", command.c_str());
  return 2;
}
