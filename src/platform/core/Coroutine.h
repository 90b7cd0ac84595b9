// The coroutine library under one name. Standard libraries that predate C++20's <coroutine>
// (emscripten's libc++ among them) keep the same types in <experimental/coroutine>; the compiler
// finds either, and the engine spells them coro::coroutine_handle and coro::suspend_always.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace sky::platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace sky::platform::coro
#else
#include <experimental/coroutine>
namespace sky::platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace sky::platform::coro
#endif
