#pragma once
// The coroutine library under one name, lf::coro: C++20's <coroutine> where the standard library
// has it, else the Coroutines TS form it grew from (emscripten 3.1.6's libc++ has only that),
// which the compiler drives the same way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace lf {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace lf {
namespace coro = std::experimental;
}
#endif
