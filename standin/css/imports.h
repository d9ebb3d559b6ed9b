// Where an @import rule's sheet comes from. Only local files are read, and only for a sheet whose own
// address is a local file: a document from elsewhere cannot make this process read the disk. Chains of
// imports end at a sheet already on the chain, and at a fixed depth.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pexalo::standin::css {

class StyleSheet;

constexpr int kMaxImportDepth = 16;

// The resolved address of `href` (relative to the importing sheet or its document); `text` receives the
// sheet's text when it can and may be loaded.
std::string resolve_import(const std::shared_ptr<StyleSheet>& parent, const std::string& href,
                           std::optional<std::string>& text);

} // namespace pexalo::standin::css
