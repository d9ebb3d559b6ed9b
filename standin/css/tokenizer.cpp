/*
 * Turns CSS text into tokens in two steps, and writes identifiers and strings back with the
 * escapes they need. preprocess decodes the bytes, replaces bad ones and folds line ends into
 * "\n"; its result goes to tokenize, which decodes it into code points and takes tokens from them
 * until the end. Token offsets are byte positions in that preprocessed text, so the caller has to
 * keep it to slice from. Malformed input yields BadString, BadUrl or Delim tokens and does not
 * stop the run, and the list ends with one EndOfFile token.
 */
#include "standin/css/tokenizer.h"

#include "standin/runtime/decimal.h"

namespace pexalo::standin::css {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEof = 0xFFFFFFFF;

bool is_digit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char32_t c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ident_start(char32_t c) {
    // kEof is above 0x80 too and has to be excluded: consume_name would otherwise take it as part
    // of a name and not stop.
    return is_letter(c) || (c >= 0x80 && c != kEof) || c == '_';
}
bool is_ident_char(char32_t c) {
    return is_ident_start(c) || is_digit(c) || c == '-';
}
bool is_newline(char32_t c) {
    // CR and form feed need no test, since preprocess has already turned them into "\n".
    return c == '\n';
}
bool is_space(char32_t c) {
    return c == '\n' || c == '\t' || c == ' ';
}
bool is_non_printable(char32_t c) {
    return c <= 8 || c == 0xB || (c >= 0xE && c <= 0x1F) || c == 0x7F;
}

int hex_value(char32_t c) {
    if (is_digit(c))
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return int(c - 'A' + 10);
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {
        m_cps.reserve(text.size());
        // m_offsets gets one entry more than m_cps, the text size, so the position after the last
        // code point has an offset too. "é1" gives two code points and the offsets 0, 2 and 3.
        m_offsets.reserve(text.size() + 1);
        std::size_t pos = 0;
        while (pos < text.size()) {
            m_offsets.push_back(pos);
            m_cps.push_back(decode_utf8(text, pos));
        }
        m_offsets.push_back(text.size());
    }

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (true) {
            Token t = next_token();
            bool eof = t.is(TokenType::EndOfFile);
            tokens.push_back(std::move(t));
            if (eof)
                return tokens;
        }
    }

private:
    char32_t at(std::size_t i) const { return i < m_cps.size() ? m_cps[i] : kEof; }
    char32_t peek(std::size_t ahead = 0) const { return at(m_pos + ahead); }
    // Steps forward even at the end, so a caller that receives kEof has to pull m_pos back to
    // m_cps.size().
    char32_t take() { return m_pos < m_cps.size() ? m_cps[m_pos++] : (++m_pos, kEof); }

    static bool valid_escape(char32_t a, char32_t b) { return a == '\\' && !is_newline(b) && b != kEof; }
    static bool starts_identifier(char32_t a, char32_t b, char32_t c) {
        // Three code points are needed because an escape after "-" takes two. "--x" and "-a" start
        // a name, "-1" does not.
        if (a == '-')
            return is_ident_start(b) || b == '-' || valid_escape(b, c);
        if (is_ident_start(a))
            return true;
        return valid_escape(a, b);
    }
    // A point counts as part of a number just when a digit follows: "+.5" starts one, "+." does
    // not.
    static bool starts_number(char32_t a, char32_t b, char32_t c) {
        if (a == '+' || a == '-')
            return is_digit(b) || (b == '.' && is_digit(c));
        if (a == '.')
            return is_digit(b);
        return is_digit(a);
    }

    Token make(TokenType type, std::size_t start) const {
        Token t;
        t.type = type;
        t.begin = m_offsets[std::min(start, m_cps.size())];
        t.end = m_offsets[std::min(m_pos, m_cps.size())];
        return t;
    }

    void skip_comments() {
        while (peek() == '/' && peek(1) == '*') {
            m_pos += 2;
            while (m_pos < m_cps.size() && !(peek() == '*' && peek(1) == '/'))
                ++m_pos;
            m_pos = std::min(m_pos + 2, m_cps.size());
        }
    }

    Token next_token() {
        skip_comments();
        std::size_t start = m_pos;
        char32_t c = take();
        if (c == kEof) {
            m_pos = m_cps.size();
            return make(TokenType::EndOfFile, start);
        }
        if (is_space(c)) {
            while (is_space(peek()))
                ++m_pos;
            return make(TokenType::Whitespace, start);
        }
        if (is_digit(c)) {
            --m_pos;
            return numeric(start);
        }
        if (is_ident_start(c)) {
            --m_pos;
            return ident_like(start);
        }
        switch (c) {
        case '"':
        case '\'':
            return string_token(c, start);
        case '#':
            if (is_ident_char(peek()) || valid_escape(peek(), peek(1))) {
                // Has to be tested before consume_name moves on. "#a1" could be an identifier and
                // gets id true; "#1a" is a Hash with id false.
                bool id = starts_identifier(peek(), peek(1), peek(2));
                std::string name = consume_name();
                Token t = make(TokenType::Hash, start);
                t.value = std::move(name);
                t.id = id;
                return t;
            }
            break;
        case '(':
            return make(TokenType::LeftParen, start);
        case ')':
            return make(TokenType::RightParen, start);
        case '[':
            return make(TokenType::LeftBracket, start);
        case ']':
            return make(TokenType::RightBracket, start);
        case '{':
            return make(TokenType::LeftBrace, start);
        case '}':
            return make(TokenType::RightBrace, start);
        case ',':
            return make(TokenType::Comma, start);
        case ':':
            return make(TokenType::Colon, start);
        case ';':
            return make(TokenType::Semicolon, start);
        case '+':
        case '.':
            if (starts_number(c, peek(), peek(1))) {
                --m_pos;
                return numeric(start);
            }
            break;
        case '-':
            if (starts_number(c, peek(), peek(1))) {
                --m_pos;
                return numeric(start);
            }
            // Tested before the identifier check, because "--" also starts an identifier and "-->"
            // would be read as the name "--" and a ">".
            if (peek() == '-' && peek(1) == '>') {
                m_pos += 2;
                return make(TokenType::CDC, start);
            }
            if (starts_identifier(c, peek(), peek(1))) {
                --m_pos;
                return ident_like(start);
            }
            break;
        case '<':
            if (peek() == '!' && peek(1) == '-' && peek(2) == '-') {
                m_pos += 3;
                return make(TokenType::CDO, start);
            }
            break;
        case '@':
            if (starts_identifier(peek(), peek(1), peek(2))) {
                std::string name = consume_name();
                Token t = make(TokenType::AtKeyword, start);
                t.value = std::move(name);
                return t;
            }
            break;
        case '\\':
            if (valid_escape(c, peek())) {
                --m_pos;
                return ident_like(start);
            }
            break;
        default:
            break;
        }
        // Reached by a character that starts no longer token, such as a lone "#" or "@"; the value
        // holds it in UTF-8.
        Token t = make(TokenType::Delim, start);
        append_utf8(t.value, c);
        return t;
    }

    // After the backslash.
    char32_t consume_escape() {
        char32_t c = take();
        if (c == kEof) {
            m_pos = m_cps.size();
            return kReplacement;
        }
        if (!is_hex(c))
            return c;
        std::uint32_t value = std::uint32_t(hex_value(c));
        // One digit is already taken, so six at most are read, which cannot overflow 32 bits. One
        // whitespace after them belongs to the escape: "\31 a" gives "1a".
        for (int i = 0; i < 5 && is_hex(peek()); ++i)
            value = value * 16 + std::uint32_t(hex_value(take()));
        if (is_space(peek()))
            ++m_pos;
        // Surrogates and values past 0x10FFFF have no valid UTF-8 form; zero is replaced as
        // preprocess does for a raw one.
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return kReplacement;
        return char32_t(value);
    }

    // Escapes are decoded, so a name may hold characters that need escaping again when written,
    // which serialize_identifier does. The result is empty where no name starts, so callers test
    // first.
    std::string consume_name() {
        std::string name;
        while (true) {
            char32_t c = peek();
            if (is_ident_char(c)) {
                ++m_pos;
                append_utf8(name, c);
            } else if (valid_escape(c, peek(1))) {
                ++m_pos;
                append_utf8(name, consume_escape());
            } else {
                return name;
            }
        }
    }

    Token string_token(char32_t ending, std::size_t start) {
        std::string value;
        bool trailing_backslash = false;
        while (true) {
            char32_t c = take();
            // The end of the input also closes the string: the token is a normal String, with the
            // missing quote in closer.
            if (c == ending || c == kEof) {
                m_pos = std::min(m_pos, m_cps.size());
                Token t = make(TokenType::String, start);
                t.value = std::move(value);
                if (c == kEof) {
                    t.closer = char(ending);
                    // A backslash just before the end escapes nothing; the text leaves it out.
                    if (trailing_backslash)
                        t.end -= 1;
                }
                return t;
            }
            if (is_newline(c)) {
                // The newline is given back and becomes the Whitespace token after the bad string;
                // the value read so far is lost.
                --m_pos;
                return make(TokenType::BadString, start);
            }
            if (c == '\\') {
                // The next take() returns kEof and finishes the token, where the backslash is cut
                // from its end.
                if (peek() == kEof) {
                    trailing_backslash = true;
                    continue;
                }
                if (is_newline(peek())) {
                    ++m_pos;
                    continue;
                }
                append_utf8(value, consume_escape());
                continue;
            }
            append_utf8(value, c);
        }
    }

    Token numeric(std::size_t start) {
        std::string repr;
        bool integer = true;
        if (peek() == '+' || peek() == '-')
            repr.push_back(char(take()));
        while (is_digit(peek()))
            repr.push_back(char(take()));
        // Without a digit after it the point is left out: "1." is the number 1 and a Delim.
        if (peek() == '.' && is_digit(peek(1))) {
            integer = false;
            repr.push_back(char(take()));
            while (is_digit(peek()))
                repr.push_back(char(take()));
        }
        // The digit check tells "1e3", a number, from "1em", a 1 with the unit em. With an
        // exponent the number is not marked integer, even when its value is whole.
        if ((peek() == 'e' || peek() == 'E') &&
            (is_digit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && is_digit(peek(2))))) {
            integer = false;
            repr.push_back(char(take()));
            if (!is_digit(peek()))
                repr.push_back(char(take()));
            while (is_digit(peek()))
                repr.push_back(char(take()));
        }
        bool out_of_range = false;
        double number = to_number(repr, out_of_range);
        Token t;
        if (starts_identifier(peek(), peek(1), peek(2))) {
            std::string unit = consume_name();
            t = make(TokenType::Dimension, start);
            t.value = std::move(unit);
        } else if (peek() == '%') {
            ++m_pos;
            t = make(TokenType::Percentage, start);
        } else {
            t = make(TokenType::Number, start);
        }
        t.number = number;
        t.integer = integer;
        t.out_of_range = out_of_range;
        return t;
    }

    // A number too small for a double reads as zero; one too large has no value and is marked, so that
    // whatever holds it is malformed.
    static double to_number(const std::string& repr, bool& out_of_range) {
        const char* begin = repr.data();
        if (*begin == '+')
            ++begin;
        double value = 0;
        out_of_range = read_decimal(begin, repr.data() + repr.size(), value).ec != std::errc{};
        return value;
    }

    Token ident_like(std::size_t start) {
        std::string name = consume_name();
        // The name is compared after escapes are decoded, so "\75rl(" counts as well. Unquoted
        // contents become a single Url token; with a quote after the parenthesis a Function token
        // is made and the string is read by later calls.
        if (iequals(name, "url") && peek() == '(') {
            ++m_pos;
            // Leaves one whitespace in place, so a quoted argument is still preceded by a
            // Whitespace token, and the line below has to look past just that one.
            while (is_space(peek()) && is_space(peek(1)))
                ++m_pos;
            char32_t next = is_space(peek()) ? peek(1) : peek();
            if (next == '"' || next == '\'') {
                Token t = make(TokenType::Function, start);
                t.value = std::move(name);
                return t;
            }
            return url_token(start);
        }
        if (peek() == '(') {
            ++m_pos;
            Token t = make(TokenType::Function, start);
            t.value = std::move(name);
            return t;
        }
        Token t = make(TokenType::Ident, start);
        t.value = std::move(name);
        return t;
    }

    Token url_token(std::size_t start) {
        std::string value;
        while (is_space(peek()))
            ++m_pos;
        while (true) {
            char32_t c = take();
            if (c == ')' || c == kEof) {
                m_pos = std::min(m_pos, m_cps.size());
                Token t = make(TokenType::Url, start);
                t.value = std::move(value);
                if (c == kEof)
                    t.closer = ')';
                return t;
            }
            if (is_space(c)) {
                while (is_space(peek()))
                    ++m_pos;
                // Once the value has begun, whitespace may stand only before the ")" or the end of
                // the input: "url(a b)" becomes a BadUrl.
                if (peek() == ')' || peek() == kEof) {
                    bool closed = peek() == ')';
                    if (closed)
                        ++m_pos;
                    Token t = make(TokenType::Url, start);
                    t.value = std::move(value);
                    if (!closed)
                        t.closer = ')';
                    return t;
                }
                return bad_url(start);
            }
            if (c == '"' || c == '\'' || c == '(' || is_non_printable(c))
                return bad_url(start);
            if (c == '\\') {
                if (valid_escape(c, peek())) {
                    append_utf8(value, consume_escape());
                    continue;
                }
                return bad_url(start, peek() == kEof);
            }
            append_utf8(value, c);
        }
    }

    // `lone_backslash`: the last code point consumed was a backslash that escapes nothing.
    Token bad_url(std::size_t start, bool lone_backslash = false) {
        while (true) {
            char32_t c = take();
            if (c == ')' || c == kEof) {
                m_pos = std::min(m_pos, m_cps.size());
                Token t = make(TokenType::BadUrl, start);
                if (c == kEof) {
                    t.closer = ')';
                    // The backslash is cut off, since it would escape the ")" written from closer.
                    if (lone_backslash)
                        t.end -= 1;
                }
                return t;
            }
            lone_backslash = false;
            // Escapes are consumed whole so that "\)" does not end the bad URL.
            if (valid_escape(c, peek()))
                consume_escape();
            else if (c == '\\')
                lone_backslash = true;
        }
    }

    std::string_view m_text;
    std::vector<char32_t> m_cps;
    std::vector<std::size_t> m_offsets;
    std::size_t m_pos = 0;
};

} // namespace

char32_t decode_utf8(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // pos has to be inside s. Every path moves it by at least one byte, so loops that call this
    // end.
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    // Covers a stray continuation byte, a lead byte past 0xF4 and a sequence cut off by the end of
    // the text.
    if (length == 0 || b0 > 0xF4 || pos + std::size_t(length) > s.size()) {
        ++pos;
        return kReplacement;
    }
    // The mask keeps the payload of the lead byte: E2 82 AC has length 3 and mask 0x0F, so cp goes
    // from 2 to 0x82 to 0x20AC.
    char32_t cp = b0 & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char b = byte(pos + std::size_t(i));
        if ((b & 0xC0) != 0x80) {
            // Just the lead byte is dropped, so the byte that broke the sequence is read again: C3
            // 41 gives U+FFFD and "A".
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    pos += std::size_t(length);
    // The minimum for the length rejects overlong forms: C0 80 decodes to 0, below 0x80. pos has
    // already passed the whole sequence, so it gives one replacement.
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

void append_utf8(std::string& out, char32_t cp) {
    // Expects a code point that decode_utf8 or consume_escape could return; surrogates and larger
    // values are not checked. 0xE9 is written as C3 A9.
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string preprocess(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = decode_utf8(text, pos);
        if (c == '\r') {
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
            c = '\n';
        } else if (c == '\f') {
            c = '\n';
        } else if (c == 0) {
            c = kReplacement;
        }
        append_utf8(out, c);
    }
    return out;
}

std::vector<Token> tokenize(std::string_view preprocessed) {
    return Tokenizer(preprocessed).run();
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

namespace {
void append_hex_escape(std::string& out, char32_t c) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    do {
        digits.insert(digits.begin(), kHex[c & 0xF]);
        c >>= 4;
    } while (c != 0);
    out += '\\';
    out += digits;
    // The space ends the escape: without it a following hex digit would be read as part of the
    // number. consume_escape swallows it again.
    out += ' ';
}
} // namespace

std::string serialize_identifier(std::string_view ident) {
    std::string out;
    std::size_t pos = 0, index = 0;
    char32_t first = 0;
    while (pos < ident.size()) {
        char32_t c = decode_utf8(ident, pos);
        if (index == 0)
            first = c;
        if (c == 0) {
            append_utf8(out, kReplacement);
        } else if ((c >= 1 && c <= 0x1F) || c == 0x7F || (is_digit(c) && index == 0) ||
                   (is_digit(c) && index == 1 && first == '-')) {
            // A digit at the start, or right after a leading "-", would read back as a number, so
            // "1a" is written "\31 a".
            append_hex_escape(out, c);
        } else if (index == 0 && c == '-' && pos == ident.size()) {
            // A lone "-" would read back as a Delim, so it is escaped.
            out += "\\-";
        } else if (c >= 0x80 || c == '-' || c == '_' || is_digit(c) || is_letter(c)) {
            append_utf8(out, c);
        } else {
            out += '\\';
            append_utf8(out, c);
        }
        ++index;
    }
    return out;
}

std::string serialize_string(std::string_view value) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < value.size()) {
        char32_t c = decode_utf8(value, pos);
        // A newline in the value, possible through an escape, is written in hex, since a raw one
        // would make a BadString on reading. Single quotes need no escape between double ones.
        if (c == 0)
            append_utf8(out, kReplacement);
        else if ((c >= 1 && c <= 0x1F) || c == 0x7F)
            append_hex_escape(out, c);
        else if (c == '"' || c == '\\') {
            out += '\\';
            append_utf8(out, c);
        } else
            append_utf8(out, c);
    }
    out += '"';
    return out;
}

} // namespace pexalo::standin::css
