// Calling a bound managed delegate.
#pragma once

// Calls `fn` with `args`. A delegate that was never bound (its start-up failed) does nothing and gives a
// zero result, so that no caller follows a null pointer.
template <class Fn, class... Args> auto call_delegate(Fn fn, Args... args) -> decltype(fn(args...)) {
    using Result = decltype(fn(args...));
    if (fn == nullptr)
        return Result();
    return fn(args...);
}
