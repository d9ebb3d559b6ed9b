// Where an @import rule's sheet comes from. Only local files are read, and only for a sheet whose own
// address is a local file: a document from elsewhere cannot make this process read the disk. Chains of
// imports end at a sheet already on the chain, and at a fixed depth.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::css {

class StyleSheet;

constexpr int kMaxImportDepth = 16;

// The resolved address of `href` (relative to the importing sheet or its document); `text` receives the
// sheet's text when it can and may be loaded.
std::string resolve_import(const std::shared_ptr<StyleSheet>& parent, const std::string& href,
                           std::optional<std::string>& text);
// The same from a base address: `chain` holds the addresses of the sheets importing this one, `depth` their
// number.
std::string resolve_sheet(const std::string& base, const std::string& href,
                          const std::vector<std::string>& chain, int depth, std::optional<std::string>& text);

} // namespace pexalo::standin::css
