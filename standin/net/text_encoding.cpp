#include "standin/net/text_encoding.h"

#include "standin/runtime/errors.h"
#include "standin/url/url.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <string_view>

namespace pexalo::standin::net {

namespace {

// One conversion descriptor, closed on every path.
class Converter {
public:
    Converter(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw ArgumentError("'" + (to == "UTF-8" ? from : to) + "' is not a supported encoding name.");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `input`; on a sequence that does not convert, calls `bad` with the output so far and
    // skips one input byte, or stops when `bad` returns false.
    template <class Bad> bool run(const char* input, std::size_t size, std::string& out, Bad bad) {
        char buffer[4096];
        while (true) {
            char* in = const_cast<char*>(input);
            char* to = buffer;
            std::size_t left = sizeof buffer;
            std::size_t result = iconv(m_cd, size != 0 ? &in : nullptr, &size, &to, &left);
            out.append(buffer, std::size_t(to - buffer));
            input = in;
            if (result != std::size_t(-1)) {
                if (size == 0) {
                    // Flush any shift state.
                    to = buffer;
                    left = sizeof buffer;
                    iconv(m_cd, nullptr, nullptr, &to, &left);
                    out.append(buffer, std::size_t(to - buffer));
                    return true;
                }
                continue;
            }
            if (errno == E2BIG)
                continue;
            if (!bad(out))
                return false;
            if (size == 0)
                return true;
            ++input;
            --size; // EILSEQ, or EINVAL for a sequence cut at the end
        }
    }

private:
    iconv_t m_cd;
};

} // namespace

std::string decode_text(const Bytes& bytes, const std::string& charset) {
    std::string from = charset.empty() ? "UTF-8" : charset;
    // A byte-order mark wins over the charset. The UTF-32 marks come first: the little-endian one begins
    // as the UTF-16 one does.
    struct Mark {
        std::string_view bytes;
        const char* encoding;
    };
    static constexpr Mark kMarks[] = {{{"\xFF\xFE\x00\x00", 4}, "UTF-32LE"},
                                      {{"\x00\x00\xFE\xFF", 4}, "UTF-32BE"},
                                      {"\xEF\xBB\xBF", "UTF-8"},
                                      {"\xFF\xFE", "UTF-16LE"},
                                      {"\xFE\xFF", "UTF-16BE"}};
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const Mark& mark : kMarks) {
        if (text.substr(0, mark.bytes.size()) == mark.bytes) {
            from = mark.encoding;
            text.remove_prefix(mark.bytes.size());
            break;
        }
    }
    // UTF-8 is read as the Encoding standard reads it, one U+FFFD for each maximal part of a sequence that
    // can't be completed, where iconv would stop at each byte of it.
    if (strcasecmp(from.c_str(), "UTF-8") == 0 || strcasecmp(from.c_str(), "UTF8") == 0)
        return url::valid_utf8(text);
    Converter converter("UTF-8", from);
    std::string out;
    converter.run(text.data(), text.size(), out, [](std::string& o) {
        o += "\xEF\xBF\xBD";
        return true;
    });
    // iconv copies UTF-8 to UTF-8 without checking it (five- and six-byte forms pass), so its output is
    // checked here, which holds for every other encoding too.
    return url::valid_utf8(out);
}

Bytes encode_text(const std::string& utf8, const std::string& encoding) {
    Converter converter(encoding, "UTF-8");
    std::string out;
    if (!converter.run(utf8.data(), utf8.size(), out, [](std::string&) { return false; }))
        throw ArgumentError("The text cannot be written in the encoding '" + encoding + "'.");
    return Bytes(out.begin(), out.end());
}

} // namespace pexalo::standin::net
