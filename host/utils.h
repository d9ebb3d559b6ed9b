// Path strings, file tests and the two folder scans with which the runtime host finds the runtime folder
// and the managed assembly folders.
#pragma once

#include <string>
#include <vector>

namespace pal {

// Base-10 reading as strtol does it: leading blanks and a sign allowed, stops at the first non-digit, no
// digits give 0.
int to_int(const std::string& text);

// True when the path opens for reading; a readable folder opens too, so it counts as existing.
bool is_file_exists(const std::string& path);

// `path` + "/" + `part`, or `part` alone when `path` is empty.
void path_append(std::string& path, const std::string& part);

template <typename T> std::string build_path(const std::string& base, const T& part) {
    std::string path = base;
    path_append(path, part);
    return path;
}

// The text before the last "/"; empty when there is none or the only one comes first.
std::string path_get_directory(const std::string& path);

std::string join(const std::vector<std::string>& parts, char separator);

// The assembly folders below `folder`: every subfolder (in debug mode its "debug" folder, when there is
// one) put ahead of what `out` holds, in reverse listing order, except "graphix", which goes last.
void get_app_folders(const std::string& folder, bool debug, std::vector<std::string>& out);

// The highest-versioned "netcore<major>.<minor>" subfolder of `folder` that holds `file_name`. Leaves
// `out` unchanged and gives false when there is none.
bool get_major_netcore_path(const std::string& folder, const std::string& file_name, std::string& out);

} // namespace pal
