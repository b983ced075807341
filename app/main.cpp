// lanefire: the command line front end.
#include <cstdio>

int main() {
  std::puts("lanefire: starting soon");
  return 0;
}
