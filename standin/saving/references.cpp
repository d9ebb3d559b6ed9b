#include "standin/saving/references.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace pexalo::standin::saving {
namespace {

std::string join(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += (i == from ? "" : "/") + parts[i]; // empty segments count: "a//b" stays so
    return out;
}

// "c:": a file: URL's ".." never climbs above it.
bool drive_letter(const std::string& segment) {
    return segment.size() == 2 && std::isalpha(static_cast<unsigned char>(segment[0])) != 0 &&
           segment[1] == ':';
}

} // namespace

std::vector<std::string> path_segments(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        out.emplace_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return out;
}

std::string relative_reference(const url::UrlRecord& from, const url::UrlRecord& target) {
    if (from.scheme != target.scheme || from.username != target.username ||
        from.password != target.password || from.host != target.host || from.port != target.port ||
        from.opaque_path || target.opaque_path)
        return target.href();
    std::vector<std::string> a = path_segments(from.path), b = path_segments(target.path);
    const bool file = from.scheme == "file";
    if (!(file && a.size() == 1 && drive_letter(a[0]))) // "file:///c:" stands for its drive
        a.pop_back();                                   // the folder of the document
    std::size_t common = 0;
    while (common < a.size() && common + 1 < b.size() && a[common] == b[common])
        ++common;
    if (file && common == 0 && !a.empty() && drive_letter(a[0]))
        return target.href(); // on another drive, or none
    std::string out;
    for (std::size_t i = common; i < a.size(); ++i)
        out += "../";
    std::string rest = join(b, common, b.size());
    // Without a "../" in front, "./" keeps a path from reading as a scheme ("a:b") or a host ("//b"), and
    // stands for the folder itself before a query or a fragment.
    if (out.empty() && (rest.empty() || rest.front() == '/' || rest.find(':') < rest.find('/')))
        out = "./";
    out += rest;
    if (target.query)
        out += "?" + *target.query;
    if (target.fragment)
        out += "#" + *target.fragment;
    return out;
}

} // namespace pexalo::standin::saving
