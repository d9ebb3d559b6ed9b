#include "standin/css/imports.h"

#include "standin/css/sheets.h"
#include "standin/dom/document.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pexalo::standin::css {

namespace {

constexpr std::uintmax_t kMaxSheetBytes = 4u << 20;

std::string percent_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool has_scheme(const std::string& s) {
    std::size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2) // "c:" is not a scheme worth knowing here
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '+' && s[i] != '-' && s[i] != '.')
            return false;
    return true;
}

// The local path of a file: address; nothing for any other address.
std::optional<std::filesystem::path> file_path(const std::string& url) {
    if (url.rfind("file:", 0) != 0)
        return std::nullopt;
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        std::size_t slash = rest.find('/', 2);
        std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    return std::filesystem::path(percent_decode(rest)).lexically_normal();
}

std::string base_of(const std::shared_ptr<StyleSheet>& sheet) {
    for (std::shared_ptr<StyleSheet> s = sheet; s; s = s->parent_sheet()) {
        if (!s->href().empty())
            return s->href();
        if (auto owner = s->owner_node())
            if (dom::Document* doc = owner->owner_document())
                return doc->base_uri().empty() ? doc->document_uri() : doc->base_uri();
    }
    return {};
}

} // namespace

std::string resolve_sheet(const std::string& base, const std::string& href,
                          const std::vector<std::string>& chain, int depth,
                          std::optional<std::string>& text) {
    text.reset();
    std::optional<std::filesystem::path> base_path = file_path(base);
    std::string resolved = href;
    if (!has_scheme(href)) {
        if (!base_path)
            return href;
        std::string relative = percent_decode(href.substr(0, href.find_first_of("?#")));
        std::filesystem::path p = relative.rfind('/', 0) == 0 ? std::filesystem::path(relative)
                                                              : base_path->parent_path() / relative;
        resolved = "file://" + p.lexically_normal().string();
    }
    std::optional<std::filesystem::path> path = file_path(resolved);
    if (!path || !base_path || depth >= kMaxImportDepth)
        return resolved;
    for (const std::string& on_chain : chain)
        if (file_path(on_chain) == path)
            return resolved; // a cycle: the sheet is already being imported
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec) ||
        std::filesystem::file_size(*path, ec) > kMaxSheetBytes)
        return resolved;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return resolved;
    text = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return resolved;
}

std::string resolve_import(const std::shared_ptr<StyleSheet>& parent, const std::string& href,
                           std::optional<std::string>& text) {
    std::vector<std::string> chain;
    for (std::shared_ptr<StyleSheet> s = parent; s; s = s->parent_sheet())
        if (!s->href().empty())
            chain.push_back(s->href());
    return resolve_sheet(base_of(parent), href, chain, parent->import_depth() + 1, text);
}

} // namespace pexalo::standin::css
