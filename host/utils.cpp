#include "host/utils.h"

#include "host/netcore_version.h"
#include "host/netcore_version_parser.h"
#include "host/pal.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace pal {

namespace {

// Joins two parts of a scanned path, with no doubled separator when the folder was given with one.
std::string sub_path(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

} // namespace

int to_int(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool is_file_exists(const std::string& path) {
    return std::ifstream(path).is_open();
}

void path_append(std::string& path, const std::string& part) {
    if (path.empty()) {
        path = part;
    } else {
        path += "/" + part;
    }
}

std::string path_get_directory(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return std::string();
    }
    return path.substr(0, slash);
}

std::string join(const std::vector<std::string>& parts, char separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (&part != &parts.front()) {
            joined += separator;
        }
        joined += part;
    }
    return joined;
}

void get_app_folders(const std::string& folder, bool debug, std::vector<std::string>& out) {
    std::vector<std::string> names;
    list_directories(folder, names);
    for (const std::string& name : names) {
        std::string path = sub_path(folder, name);
        if (debug) {
            path = sub_path(path, "debug");
            if (!is_file_exists(path)) {
                continue;
            }
        }
        if (name == "graphix") {
            out.push_back(path);
        } else {
            out.insert(out.begin(), path);
        }
    }
}

bool get_major_netcore_path(const std::string& folder, const std::string& file_name, std::string& out) {
    std::vector<std::string> names;
    list_directories(folder, names);
    std::vector<NetcoreFolder<std::string>> candidates;
    for (const std::string& name : names) {
        NetcoreVersion version;
        if (try_parse(name, version)) {
            candidates.push_back({version, name});
        }
    }
    // Stable, so that among folders of equal version the one listed last is tried first.
    std::stable_sort(candidates.begin(), candidates.end());
    for (auto candidate = candidates.rbegin(); candidate != candidates.rend(); ++candidate) {
        const std::string path = sub_path(folder, candidate->name);
        if (is_file_exists(sub_path(path, file_name))) {
            out = path;
            return true;
        }
    }
    return false;
}

} // namespace pal
