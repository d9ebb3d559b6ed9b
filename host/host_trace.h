// Console trace of the runtime host, switched on by COREHOST_TRACE.
#pragma once

namespace trace {

// Off at process start; once on, it stays on.
extern bool g_enabled;

// Switches the trace on when COREHOST_TRACE holds an integer above 0. Does nothing once the trace is on.
void initialize();

// One printf-style line on standard output, ended by "\r\n", when the trace is on. "%hs" is accepted as
// "%s". `info` is used for progress, `verbose` for paths and property values.
[[gnu::format(printf, 1, 2)]] void info(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void verbose(const char* format, ...);

} // namespace trace
