// Any text through the tokenizer and every entry of the grammar. Serialised text must be a fixed point:
// parsing it again and writing it out gives the same text.
#include "standin/css/syntax.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pexalo::standin::css;

namespace {

void check_fixed_point(const std::string& text) {
    Parser again(text);
    if (serialize(again.source(), again.component_values()) != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    Parser parser(input);
    for (const Token& t : tokenize(parser.source().text))
        if (t.begin > t.end || t.end > parser.source().text.size())
            std::abort();
    check_fixed_point(serialize(parser.source(), parser.component_values()));
    for (const Rule& rule : parser.stylesheet()) {
        check_fixed_point(serialize(parser.source(), rule.prelude));
        parse_declaration_list(rule.block);
        parse_rule_list(rule.block);
    }
    for (const Declaration& d : parser.declarations())
        check_fixed_point(serialize(parser.source(), d.value));
    parser.single_rule();
    serialize_identifier(input);
    serialize_string(input);
    return 0;
}
