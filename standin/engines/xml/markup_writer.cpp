#include "standin/engines/xml/markup_writer.h"

#include "standin/runtime/errors.h"

#include <libxml/chvalid.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace pexalo::standin::xml {
namespace {

using namespace std::string_view_literals;

// Text that grows at its end through a cursor: a piece of markup costs one check for room and one copy,
// where appending to a std::string checked, and branched on, its size and its kind of storage each time.
// Room is never filled before it is written.
class TextBuffer {
public:
    explicit TextBuffer(std::size_t room) { grow(room); }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // Makes room for `count` more bytes, which put() then writes without a check of its own.
    void reserve(std::size_t count) {
        if (static_cast<std::size_t>(m_end - m_at) < count) [[unlikely]]
            grow(count);
    }
    void put(char c) { *m_at++ = c; }
    void put(std::string_view text) {
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    // Room for `count` more bytes, written through the pointer returned; take(end) then keeps those before
    // `end`. A cursor of the caller's own stays in a register, where one of this buffer would be read
    // again after each byte written.
    char* room(std::size_t count) {
        reserve(count);
        return m_at;
    }
    void take(char* end) { m_at = end; }
    void append(char c) {
        reserve(1);
        put(c);
    }
    void append(std::string_view text) {
        reserve(text.size());
        put(text);
    }

    std::string_view text() const { return {m_text.get(), static_cast<std::size_t>(m_at - m_text.get())}; }
    void clear() { m_at = m_text.get(); }

private:
    [[gnu::noinline]] void grow(std::size_t count) {
        const std::string_view kept = text();
        const std::size_t size =
            std::max(static_cast<std::size_t>(m_end - m_text.get()) * 2, kept.size() + count);
        auto grown = std::make_unique_for_overwrite<char[]>(size);
        if (!kept.empty())
            std::memcpy(grown.get(), kept.data(), kept.size());
        m_text = std::move(grown);
        m_at = m_text.get() + kept.size();
        m_end = m_text.get() + size;
    }

    std::unique_ptr<char[]> m_text; // the text is what lies before m_at, the room what lies after
    char* m_at = nullptr;
    char* m_end = nullptr;
};

// What each byte of text or of an attribute value becomes: 0 as it is, 1 an error, 9 the lead byte of what
// may be a non-character, else the index of its reference in kReferences.
struct EscapeTable {
    unsigned char text[256] = {};
    unsigned char attribute[256] = {};
    EscapeTable() {
        for (int c = 0; c < 0x20; ++c)
            text[c] = attribute[c] = 1;
        text[0xEF] = attribute[0xEF] = 9;
        auto both = [&](unsigned char c, unsigned char reference) { text[c] = attribute[c] = reference; };
        both('&', 2);
        both('<', 3);
        both('>', 4);
        both('\r', 5);
        text['\n'] = text['\t'] = 0;
        attribute['"'] = 6;
        attribute['\n'] = 7;
        attribute['\t'] = 8;
    }
};
const EscapeTable kEscapes;

// A reference, padded to a width that is copied as one move.
struct Reference {
    char text[8];
    std::size_t size;
};
constexpr Reference kReferences[] = {{"", 0},      {"", 0},       {"&amp;", 5}, {"&lt;", 4}, {"&gt;", 4},
                                     {"&#13;", 5}, {"&quot;", 6}, {"&#10;", 5}, {"&#9;", 4}};
// The room that `count` bytes may take once escaped: each the longest reference, and the last one's padding.
constexpr std::size_t escaped_room(std::size_t count) {
    return count * 6 + sizeof Reference::text;
}

// Sixteen bytes looked at all at once: most text needs no reference, and a block of it is passed over in a
// few instructions, where the table takes a few for each byte.
using Block = unsigned char __attribute__((vector_size(16)));

// Whether `block` holds a byte that the table may not leave as it is: a control character, a markup
// character, a quote when `quote` is one, the lead byte of U+FFFE and U+FFFF.
bool needs_a_look(Block block, unsigned char quote) {
    const auto marked = (block < 0x20) | (block == '&') | (block == '<') | (block == '>') | (block == 0xEF) |
                        (block == quote);
    std::uint64_t halves[2];
    std::memcpy(halves, &marked, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Characters that XML 1.0 does not allow anywhere, not even as references: the C0 controls but tab and the
// line ends, and the non-characters U+FFFE and U+FFFF (EF BF BE and EF BF BF in UTF-8, whose lead byte 0xEF
// starts other characters too). Surrogates never reach here: strings are read as UTF-8.
bool forbidden(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}
bool noncharacter_at(std::string_view data, std::size_t i) {
    return i + 2 < data.size() && static_cast<unsigned char>(data[i + 1]) == 0xBF &&
           (static_cast<unsigned char>(data[i + 2]) | 1) == 0xBF;
}
[[noreturn]] void refuse_noncharacter() {
    throw DomError("InvalidStateError", 11, "The data holds a non-character that XML does not allow.");
}

void check_chars(std::string_view data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (forbidden(c))
            throw DomError("InvalidStateError", 11,
                           "The data holds a control character that XML does not allow.");
        if (c == 0xEF && noncharacter_at(data, i))
            refuse_noncharacter();
    }
}

// A public identifier holds only the characters that XML's PubidChar allows, and a system identifier,
// which has no way to escape a quote, can't hold both kinds.
void check_identifiers(std::string_view public_id, std::string_view system_id) {
    for (char c : public_id)
        if (!xmlIsPubidChar_ch(static_cast<unsigned char>(c)))
            throw DomError("InvalidStateError", 11,
                           "The public identifier holds a character that XML does not allow there.");
    if (system_id.find('"') != std::string_view::npos && system_id.find('\'') != std::string_view::npos)
        throw DomError("InvalidStateError", 11, "The system identifier holds both kinds of quote.");
    check_chars(system_id);
}

// The escaping is that of libxml2's own serialiser (the five markup characters, and in attribute values
// the white space that normalisation would lose), done here in one pass: the general text writer allocated
// per element and cost more than twice the parse.
class MarkupWriter : public XmlWriter {
public:
    MarkupWriter(bool declaration, std::string_view version, int standalone, XmlOutput* output)
        : m_declaration(declaration), m_output(output),
          m_out(output != nullptr ? kPiece + kSlack : kFirstRoom) {
        if (declaration) {
            m_out.append("<?xml version=\""sv);
            m_out.append(version.empty() ? std::string_view("1.0") : version);
            m_out.append("\" encoding=\"UTF-8\""sv);
            if (standalone >= 0)
                m_out.append(standalone ? " standalone=\"yes\""sv : " standalone=\"no\""sv);
            m_out.append("?>\n"sv);
        }
    }

    void doctype(std::string_view name, std::string_view public_id, std::string_view system_id,
                 std::string_view subset) override {
        close_start_tag();
        check_identifiers(public_id, system_id);
        m_out.append("<!DOCTYPE "sv);
        m_out.append(name);
        if (!public_id.empty()) {
            m_out.append(" PUBLIC "sv);
            quoted_literal(public_id);
            m_out.append(' ');
            quoted_literal(system_id);
        } else if (!system_id.empty()) {
            m_out.append(" SYSTEM "sv);
            quoted_literal(system_id);
        }
        if (!subset.empty()) {
            m_out.append(" [\n"sv);
            m_out.append(subset);
            m_out.append("\n]"sv);
        }
        m_out.append(">\n"sv);
    }
    void start_element(const std::string& qualified_name) override {
        m_out.reserve(qualified_name.size() + 2);
        if (m_start_tag_open)
            m_out.put('>');
        m_out.put('<');
        m_out.put(qualified_name);
        m_open.push_back(&qualified_name);
        m_start_tag_open = true;
    }
    void attribute(const std::string& qualified_name, const std::string& value) override {
        m_out.reserve(qualified_name.size() + 3);
        m_out.put(' ');
        m_out.put(qualified_name);
        m_out.put("=\""sv);
        escape(value, true);
        m_out.append('"');
    }
    void end_element() override {
        if (m_start_tag_open) {
            m_out.append("/>"sv);
            m_start_tag_open = false;
        } else {
            const std::string& name = *m_open.back();
            m_out.reserve(name.size() + 3);
            m_out.put("</"sv);
            m_out.put(name);
            m_out.put('>');
        }
        m_open.pop_back();
        if (m_output != nullptr && m_out.text().size() >= kPiece) {
            m_output->write(m_out.text());
            m_out.clear();
        }
    }
    void text(const std::string& data) override {
        close_start_tag();
        escape(data, false);
    }
    void cdata(std::string_view data) override {
        close_start_tag();
        // "]]>" cannot stand inside a section: split it over two sections.
        std::size_t start = 0;
        while (true) {
            std::size_t end = data.find("]]>", start);
            check_chars(data.substr(start, end == std::string_view::npos ? end : end - start));
            m_out.append("<![CDATA["sv);
            m_out.append(data.substr(start, end == std::string_view::npos ? end : end + 2 - start));
            m_out.append("]]>"sv);
            if (end == std::string_view::npos)
                break;
            start = end + 2;
        }
    }
    void comment(const std::string& data) override {
        close_start_tag();
        check_chars(data);
        m_out.append("<!--"sv);
        m_out.append(data);
        m_out.append("-->"sv);
    }
    void processing_instruction(const std::string& target, const std::string& data) override {
        close_start_tag();
        check_chars(data);
        m_out.append("<?"sv);
        m_out.append(target);
        if (!data.empty()) {
            m_out.append(' ');
            m_out.append(data);
        }
        m_out.append("?>"sv);
    }
    void entity_reference(std::string_view name) override {
        close_start_tag();
        m_out.append('&');
        m_out.append(name);
        m_out.append(';');
    }
    std::string finish() override {
        if (!m_open.empty())
            throw InvalidOperation("the markup ends inside an element");
        if (m_declaration)
            m_out.append('\n');
        if (m_output == nullptr)
            return std::string(m_out.text());
        m_output->write(m_out.text());
        m_out.clear();
        return {};
    }

private:
    void close_start_tag() {
        if (m_start_tag_open) {
            m_out.append('>');
            m_start_tag_open = false;
        }
    }

    void escape(std::string_view data, bool attribute) {
        const unsigned char* table = attribute ? kEscapes.attribute : kEscapes.text;
        // In text the quote is no markup: '&' stands in for it, which is marked anyway.
        const unsigned char quote = attribute ? '"' : '&';
        std::size_t at = 0;
        for (Block block; at + sizeof block <= data.size(); at += sizeof block) {
            char* out = m_out.room(escaped_room(sizeof block));
            std::memcpy(&block, data.data() + at, sizeof block);
            if (needs_a_look(block, quote)) {
                out = escape_bytes(data, at, at + sizeof block, table, out);
            } else {
                std::memcpy(out, &block, sizeof block);
                out += sizeof block;
            }
            m_out.take(out);
        }
        m_out.take(escape_bytes(data, at, data.size(), table, m_out.room(escaped_room(data.size() - at))));
    }

    // Writes the bytes of `data` from `from` to `to` through `table` into `out`, which has the room that
    // escaped_room() gives for them; returns the end of what it wrote.
    static char* escape_bytes(std::string_view data, std::size_t from, std::size_t to,
                              const unsigned char* table, char* out) {
        for (std::size_t i = from; i < to; ++i) {
            const unsigned char kind = table[static_cast<unsigned char>(data[i])];
            if (kind == 0 || kind == 9) [[likely]] {
                if (kind == 9 && noncharacter_at(data, i))
                    refuse_noncharacter();
                *out++ = data[i];
            } else if (kind == 1) {
                throw DomError("InvalidStateError", 11,
                               "The text holds a control character that XML does not allow.");
            } else {
                const Reference& reference = kReferences[kind];
                std::memcpy(out, reference.text, sizeof reference.text); // one move: room is reserved
                out += reference.size;
            }
        }
        return out;
    }

    void quoted_literal(std::string_view value) {
        const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
        m_out.append(quote);
        m_out.append(value);
        m_out.append(quote);
    }

    // Markup goes to an output in pieces of at least kPiece, each once an end tag passes that size: room
    // for that and some more is taken at once. Markup held whole grows from kFirstRoom.
    static constexpr std::size_t kPiece = 1 << 20;
    static constexpr std::size_t kSlack = 1 << 16;
    static constexpr std::size_t kFirstRoom = 1 << 12;
    bool m_declaration;
    XmlOutput* m_output;
    bool m_start_tag_open = false;
    TextBuffer m_out;
    std::vector<const std::string*> m_open;
};

} // namespace

std::unique_ptr<XmlWriter> make_markup_writer(bool declaration, std::string_view version, int standalone,
                                              XmlOutput* output) {
    return std::make_unique<MarkupWriter>(declaration, version, standalone, output);
}

} // namespace pexalo::standin::xml
