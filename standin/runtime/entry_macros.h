// Shorthands for entry points whose body is one expression, over guarded(): a handle result (null on
// failure), a string result (null on failure) and no result.
#pragma once

#include "standin/runtime/marshal.h"

#define H_ENTRY(name, ...) ::pexalo::standin::guarded(name, ClrHandle(nullptr), [&] { return __VA_ARGS__; })
#define STR_ENTRY(name, ...)                                                                                 \
    ::pexalo::standin::guarded(name, ::pexalo::standin::kNoStr, [&] { return __VA_ARGS__; })
#define VOID_ENTRY(name, ...) ::pexalo::standin::guarded(name, [&] { __VA_ARGS__; })
