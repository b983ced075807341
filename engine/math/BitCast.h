#pragma once
// lf::BitCast: std::bit_cast where the standard library has it, else the same copy of the
// object's bytes (emscripten 3.1.6's libc++ lacks it). Not constexpr there.
#include <cstring>
#include <type_traits>
#if __has_include(<bit>)
#include <bit>
#endif

namespace lf {

template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "BitCast needs two trivially copyable types of one size");
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

}  // namespace lf
