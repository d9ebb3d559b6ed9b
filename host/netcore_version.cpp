#include "host/netcore_version.h"

bool operator<(const NetcoreVersion& left, const NetcoreVersion& right) {
    if (left.major != right.major) {
        return left.major < right.major;
    }
    return left.minor < right.minor;
}
