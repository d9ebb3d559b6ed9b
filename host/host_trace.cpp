#include "host/host_trace.h"

#include "host/pal.h"
#include "host/utils.h"

#include <cstdarg>
#include <string>

namespace trace {

bool g_enabled = false;

namespace {

// Trace formats may spell a narrow string "%hs"; the C library gives that length modifier no meaning for
// strings, so it is dropped before formatting.
std::string narrow_format(const char* format) {
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        out += *p;
        if (*p != '%') {
            continue;
        }
        if (p[1] == '%') {
            out += *++p;
        } else if (p[1] == 'h' && p[2] == 's') {
            ++p;
        }
    }
    return out;
}

void print_line(const char* format, va_list args) {
    if (g_enabled) {
        pal::out_vprintf(narrow_format(format).c_str(), args);
    }
}

} // namespace

void initialize() {
    if (g_enabled) {
        return;
    }
    std::string value;
    if (pal::getenv("COREHOST_TRACE", value) && pal::to_int(value) > 0) {
        g_enabled = true;
        info("%s", "CLR host tracing enabled");
    }
}

void info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    print_line(format, args);
    va_end(args);
}

void verbose(const char* format, ...) {
    va_list args;
    va_start(args, format);
    print_line(format, args);
    va_end(args);
}

} // namespace trace
