// The PDF finishing engine: fills in the drawings of documents, document information and link annotations
// that the drawing library can't write, and encrypts a finished PDF with the standard security handler. Works
// on bytes in memory only, so a request for encryption never puts a clear file anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pexalo::standin::pdf {

using Bytes = std::vector<std::uint8_t>;

struct Encryption {
    std::string user_password;     // may be empty: the file then opens without one
    std::string owner_password;    // empty: a random one, so that the permissions can't be lifted
    std::uint32_t permissions = 0; // the user access bits of the standard security handler
    bool key_128 = true;           // RC4 with a 128-bit key (revision 3), else 40 bits (revision 2)
};

// The link annotations of the one page of another PDF file, to add to page `page`: that page's box is fitted
// to the area (x1, y1, x2, y2) of the page's default space, where the links are cut.
struct Links {
    std::size_t page = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::shared_ptr<const Bytes> pdf;
};

// A page of another PDF file to draw in the place of an image: the image that carries `marker` (a JPEG
// whose comment it is), whose unit square the page's box is fitted to.
struct Drawing {
    std::string marker;
    std::shared_ptr<const Bytes> pdf;
};

struct Finish {
    // Entries of the document information dictionary to write over the drawn file's, as ("/Producer",
    // UTF-8 text) pairs; a text may hold any character, NUL included.
    std::vector<std::pair<std::string, std::string>> info;
    std::optional<Encryption> encryption;
    std::vector<Links> links;
    std::vector<Drawing> drawings;
};

class PdfEngine {
public:
    virtual ~PdfEngine() = default;
    virtual Bytes finish(const Bytes& pdf, const Finish& finish) = 0;
};

} // namespace pexalo::standin::pdf
