// The stand-in's XML name checks over UTF-8 text: a byte sequence that is no character never passes as
// a name character, whatever code point its bits would spell.
#include "standin/dom/xml_names.h"
#include "standin/runtime/errors.h"

#include <gtest/gtest.h>

using namespace pexalo::standin;

TEST(StandinNames, NamesAreText) {
    const struct {
        std::string_view name;
        bool valid;
    } cases[] = {
        {"\xc3\xa9l\xc3\xa9ment\xc2\xb7-1", true}, // élément·-1
        {"\xf0\x90\x80\x80", true},                // U+10000
        {"\xc3t", false},                          // a lead byte before an ASCII letter spelled U+00F4
        {"\x83\x80", false},                       // a continuation byte that starts nothing spelled U+00C0
        {"a\xc3", false},                          // cut at the end
        {"\xc1\x81", false},                       // an overlong "A"
        {"\xed\xa0\x80", false},                   // a surrogate
        {"\xf8\x88\x80\x80\x80", false},           // a five-byte form
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dom::is_valid_name(c.name), c.valid) << c.name;
        EXPECT_EQ(dom::is_valid_qname(c.name), c.valid) << c.name;
    }
    EXPECT_THROW(dom::check_qualified_name("urn:x", "p:\xc3t"), DomError);
}
