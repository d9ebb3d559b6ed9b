#include "standin/css/imports.h"

#include "standin/css/import_paths.h"
#include "standin/css/sheets.h"
#include "standin/css/tokenizer.h"
#include "standin/dom/document.h"
#include "standin/net/addresses.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"

#include <filesystem>

namespace pexalo::standin::css {

namespace {

constexpr std::uintmax_t kMaxSheetBytes = 4u << 20;

std::string base_of(const std::shared_ptr<StyleSheet>& sheet) {
    for (std::shared_ptr<StyleSheet> s = sheet; s; s = s->parent_sheet()) {
        if (!s->href().empty())
            return s->href();
        if (auto node = s->source_node())
            if (dom::Document* doc = node->owner_document())
                return doc->base_uri().empty() ? doc->document_uri() : doc->base_uri();
    }
    return {};
}

bool is_data_address(const std::string& address) {
    return address.size() >= 5 && iequals(std::string_view(address).substr(0, 5), "data:");
}

// The text a data: address holds, which comes from nowhere but the address itself, so any sheet may import
// one. Nothing for an address that is no valid data address, holds more than a sheet may, or is of a type
// other than text/css, which CSS Cascade does not import (nor does the drawing).
std::optional<std::string> data_sheet(const std::string& address) {
    try {
        net::DataAddress data = net::parse_data_address(address);
        std::string_view type = data.mime_type;
        type = type.substr(0, type.find(';'));
        while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
            type.remove_suffix(1);
        if (!iequals(type, "text/css") || data.body.size() > kMaxSheetBytes)
            return std::nullopt;
        return std::string(data.body.begin(), data.body.end());
    } catch (const ManagedError&) {
        return std::nullopt;
    }
}

} // namespace

std::string resolve_sheet(const std::string& base, const std::string& href,
                          const std::vector<std::string>& chain, int depth,
                          std::optional<std::string>& text) {
    text.reset();
    std::optional<std::filesystem::path> base_path = file_path(base);
    std::string resolved = sheet_address(base, href);
    if (depth < kMaxImportDepth && is_data_address(resolved)) {
        text = data_sheet(resolved);
        return resolved;
    }
    std::optional<std::filesystem::path> path = file_path(resolved);
    if (!path || !base_path || depth >= kMaxImportDepth)
        return resolved;
    for (const std::string& on_chain : chain)
        if (file_path(on_chain) == path)
            return resolved; // a cycle: the sheet is already being imported
    try {
        text = read_local_file(path->string(), kMaxSheetBytes);
    } catch (const ManagedError&) {
        // a sheet that is no regular file, can't be read or is too large is not imported
    }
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
