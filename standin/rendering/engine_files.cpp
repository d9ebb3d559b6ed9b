/*
 * Turns a document's base into a resolved folder and tells whether a file lies below it. The base
 * is first reduced to a local path, cut after its last slash and resolved; a candidate file is
 * resolved the same way, so links and dots can't make the two paths differ in form. Failure is an
 * empty string at each step, and an empty folder admits no file.
 */
#include "standin/rendering/engine_files.h"

#include "standin/url/scheme.h"
#include "standin/url/url.h"

#include <climits>
#include <cstdlib>

namespace pexalo::standin::rendering {

std::string real_path(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return {}; // no file's name: the system would take it cut at the NUL
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

std::string base_path(const std::string& base) {
    if (!url::has_scheme(base))
        return base.find('\0') == std::string::npos ? base : std::string();
    const std::optional<url::UrlRecord> address = url::parse(base);
    return address ? url::local_path_of(*address) : std::string();
}

std::string engine_base(const std::string& base) {
    if (!url::has_scheme(base))
        return base;
    const std::optional<url::UrlRecord> address = url::parse(base);
    return address && address->scheme == "file" && url::local_path_of(*address).empty() ? std::string()
                                                                                        : base;
}

std::string engine_folder(const std::string& base) {
    const std::string path = base_path(base);
    if (path.empty())
        return {};
    const std::size_t slash = path.rfind('/');
    return real_path(slash == std::string::npos ? "." : path.substr(0, slash + 1));
}

bool engine_reads(const std::string& path, const std::string& folder) {
    if (folder.empty())
        return false;
    // The folder itself doesn't count, and the match must end at a separator: below /srv/a,
    // /srv/a/x.svg passes and /srv/ab/x.svg doesn't.
    const std::string real = real_path(path);
    return real.size() > folder.size() && real.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || real[folder.size()] == '/');
}

} // namespace pexalo::standin::rendering
