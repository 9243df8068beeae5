#pragma once

// The standard library's coroutine types. The web build's library (libc++ 13) has them only in their
// earlier experimental form; there they are named into std so that the routines read the same.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std
{
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
