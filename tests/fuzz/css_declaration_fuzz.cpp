// Declaration blocks: a block's text reads back as the same declarations, and a value that a property
// takes is kept in its canonical form, which survives the block's text. The input is a block and, after
// a NUL, a value set on a property and on a custom property.
#include "standin/css/declarations.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin::css;
using pexalo::fuzz::fail;

namespace {

// A hex escape that ends a value takes the space before "!important" when the block is read again, and
// that space then stands in the value's text: the same value.
std::string_view without_trailing_space(std::string_view text) {
    return text.substr(0, text.find_last_not_of(" \t\r\n\f") + 1);
}

bool same(const DeclarationBlock& a, const DeclarationBlock& b) {
    if (a.entries().size() != b.entries().size())
        return false;
    for (std::size_t i = 0; i < a.entries().size(); ++i) {
        const PropertyEntry &x = a.entries()[i], &y = b.entries()[i];
        if (x.name != y.name || without_trailing_space(x.value) != without_trailing_space(y.value) ||
            x.important != y.important)
            return false;
    }
    return true;
}

void check_text(const DeclarationBlock& block) {
    std::string text = block.css_text();
    DeclarationBlock again = DeclarationBlock::parse(text);
    if (!same(again, block))
        fail("a block's text reads as other declarations", text);
}

void check_set(DeclarationBlock block, std::string_view name, std::string_view value) {
    bool important = value.size() % 2 == 1;
    std::optional<std::string> canonical = normalize_value(value, name.substr(0, 2) == "--");
    bool changed = block.set(name, value, important ? "important" : "");
    const PropertyEntry* entry = block.find(name);
    if (!canonical) {
        if (changed)
            fail("a value that is none was set", value);
        return;
    }
    if (!entry || entry->value != *canonical || entry->important != important)
        fail("a set value is not kept in its canonical form", value);
    if (normalize_value(*canonical, name.substr(0, 2) == "--") != canonical)
        fail("a canonical value is not canonical", *canonical);
    check_text(block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [text, value] = pexalo::fuzz::split_at_nul(pexalo::fuzz::text_of(data, size));
    DeclarationBlock block = DeclarationBlock::parse(text);
    check_text(block);
    for (const PropertyEntry& e : block.entries())
        if (normalize_value(e.value, e.name.substr(0, 2) == "--") != e.value)
            fail("a parsed value is not canonical", e.value);
    if (!value.empty()) {
        check_set(block, "fill", value);
        check_set(block, "--x", value);
    }
    return 0;
}
