// The version of a runtime folder, read from its name "netcore<major>.<minor>".
#pragma once

#include <cstdint>

struct NetcoreVersion {
    int32_t major;
    int32_t minor;

    NetcoreVersion() = default; // both unset until parsed
    // Braces: some system headers define major() and minor() as macros.
    NetcoreVersion(int major, int minor) : major{major}, minor{minor} {}
};

bool operator<(const NetcoreVersion& left, const NetcoreVersion& right);

// A runtime folder found by a scan: its version and its name. Candidates order by version alone, so
// folders of equal version keep the order in which the scan met them when sorted stably.
template <typename T> struct NetcoreFolder {
    NetcoreVersion version;
    T name;

    friend bool operator<(const NetcoreFolder& left, const NetcoreFolder& right) {
        return left.version < right.version;
    }
};
