// PDF finishing over qpdf.
#include "standin/engines/pdf/pdf_engine.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_map>

namespace pexalo::standin::pdf {
namespace {

// Passwords of revisions 2 and 3 are in PDFDocEncoding; text that has no form there is refused rather
// than silently changed into another password. So is a NUL: qpdf takes passwords as C strings, which would
// end there, and "\0secret" would open with no password at all.
std::string doc_encoded(const std::string& utf8, const char* which) {
    std::string out;
    if (!QUtil::utf8_to_pdf_doc(utf8, out, '?') || out.find('\0') != std::string::npos)
        throw ArgumentError(std::string("The ") + which +
                            " password holds characters that PDF passwords of this encryption can't hold.");
    return out;
}

std::string random_password() {
    std::random_device device;
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 32; ++i)
        out += alphabet[device() % (sizeof alphabet - 1)];
    return out;
}

class QpdfEngine : public PdfEngine {
public:
    Bytes finish(const Bytes& input, const Finish& finish) override {
        try {
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            pdf.processMemoryFile("output.pdf", reinterpret_cast<const char*>(input.data()), input.size());
            // The drawings' files are read again while the output is written, which copies their streams.
            std::vector<std::unique_ptr<QPDF>> sources;
            add_drawings(pdf, finish.drawings, sources);
            if (!finish.info.empty()) {
                QPDFObjectHandle trailer = pdf.getTrailer();
                QPDFObjectHandle info = trailer.getKey("/Info");
                if (!info.isDictionary()) {
                    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                    trailer.replaceKey("/Info", info);
                }
                for (const auto& [key, text] : finish.info)
                    info.replaceKey(key, QPDFObjectHandle::newUnicodeString(text));
            }
            add_links(pdf, finish.links);
            QPDFWriter writer(pdf);
            writer.setOutputMemory();
            if (finish.encryption)
                encrypt(pdf, writer, *finish.encryption);
            writer.write();
            std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
            const auto* data = buffer->getBuffer();
            return Bytes(data, data + buffer->getSize());
        } catch (const ManagedError&) {
            throw;
        } catch (const std::exception&) {
            // qpdf's text names its own objects and offsets; the file it read is our own drawing.
            throw InvalidOperation("The PDF can't be finished: the PDF library refused the drawn file.");
        }
    }

private:
    // An affine matrix as PDF writes one: x' = a x + c y + e, y' = b x + d y + f.
    struct Affine {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };

    // Each drawing's page as a form in the place of the frame around its marker image: a form that draws the
    // image alone, over the unit square that the image fills in it, which the drawing's box is fitted to.
    // Put in the frame's place, the drawing is drawn under the page's own scale, where the image's unit
    // square has a scale of the page's size, whose product with the box's inverse some readers draw
    // patterns by too coarsely. A marker drawn without a frame is replaced itself.
    static void add_drawings(QPDF& pdf, const std::vector<Drawing>& drawings,
                             std::vector<std::unique_ptr<QPDF>>& sources) {
        if (drawings.empty())
            return;
        std::unordered_map<std::string_view, const Drawing*> by_marker;
        for (const Drawing& d : drawings)
            by_marker.emplace(d.marker, &d);
        std::map<QPDFObjGen, const Drawing*> markers;
        const std::vector<QPDFObjectHandle> objects = pdf.getAllObjects();
        for (QPDFObjectHandle object : objects)
            if (auto found = by_marker.find(marker_of(object)); found != by_marker.end())
                markers.emplace(object.getObjGen(), found->second);
        if (markers.empty())
            return;
        std::map<QPDFObjGen, QPDFObjectHandle> forms; // by the object they replace
        for (QPDFObjectHandle object : objects) {
            if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
                continue;
            QPDFObjectHandle xobjects = object.getDict().getKey("/Resources").getKey("/XObject");
            if (!xobjects.isDictionary() || xobjects.getKeys().size() != 1)
                continue;
            const std::string name = *xobjects.getKeys().begin();
            QPDFObjectHandle image = xobjects.getKey(name);
            auto marker = image.isIndirect() ? markers.find(image.getObjGen()) : markers.end();
            if (marker == markers.end())
                continue;
            if (std::optional<Affine> unit = placement(object, name)) {
                forms.emplace(object.getObjGen(), form_of(pdf, *marker->second->pdf, sources, *unit));
                markers.erase(marker);
            }
        }
        for (const auto& [image, drawing] : markers)
            forms.emplace(image, form_of(pdf, *drawing->pdf, sources, Affine()));
        for (QPDFObjectHandle object : objects)
            replace_references(object.isStream() ? object.getDict() : object, forms);
    }

    // The matrix under which the content of `form` draws the XObject `name`, when that is all it draws.
    static std::optional<Affine> placement(QPDFObjectHandle form, const std::string& name) {
        struct Reader : QPDFObjectHandle::ParserCallbacks {
            std::string name;
            std::vector<QPDFObjectHandle> operands;
            Affine matrix;
            int shown = 0;
            bool other = false;
            void handleObject(QPDFObjectHandle object) override {
                if (!object.isOperator()) {
                    operands.push_back(object);
                    return;
                }
                const std::string op = object.getOperatorValue();
                if (op == "cm" && operands.size() == 6) {
                    double v[6];
                    for (int i = 0; i < 6; ++i)
                        if (!operands[i].getValueAsNumber(v[i]))
                            other = true;
                    // The new matrix applies before the one in force.
                    Affine m = matrix;
                    matrix = {v[0] * m.a + v[1] * m.c,       v[0] * m.b + v[1] * m.d,
                              v[2] * m.a + v[3] * m.c,       v[2] * m.b + v[3] * m.d,
                              v[4] * m.a + v[5] * m.c + m.e, v[4] * m.b + v[5] * m.d + m.f};
                } else if (op == "Do") {
                    ++shown;
                    other |= operands.size() != 1 || !operands[0].isNameAndEquals(name);
                } else if (op != "q" && op != "Q" && op != "gs") {
                    other = true;
                }
                operands.clear();
            }
            void handleEOF() override {}
        } reader;
        reader.name = name;
        QPDFObjectHandle::parseContentStream(form, &reader);
        if (reader.other || reader.shown != 1)
            return std::nullopt;
        return reader.matrix;
    }

    // The one page of a drawing's file as a form of `pdf`, its box fitted to the unit square that `unit`
    // maps into the space it is drawn in.
    static QPDFObjectHandle form_of(QPDF& pdf, const Bytes& data, std::vector<std::unique_ptr<QPDF>>& sources,
                                    const Affine& unit) {
        QPDF& source = *sources.emplace_back(std::make_unique<QPDF>());
        source.setSuppressWarnings(true);
        source.processMemoryFile("drawing.pdf", reinterpret_cast<const char*>(data.data()), data.size());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
        if (pages.size() != 1)
            throw InvalidOperation("The PDF can't be finished: a document's drawing has no page.");
        QPDFObjectHandle form = pdf.copyForeignObject(pages[0].getFormXObjectForPage(false));
        QPDFObjectHandle dict = form.getDict();
        QPDFObjectHandle::Rectangle box = dict.getKey("/BBox").getArrayAsRectangle();
        const double w = box.urx - box.llx, h = box.ury - box.lly;
        if (!(w > 0 && h > 0))
            throw InvalidOperation("The PDF can't be finished: a document's drawing has an empty page.");
        const Affine& u = unit;
        // Twelve places: the six that qpdf writes by default would move a large page's far edge by a
        // tenth of a point.
        QPDFObjectHandle matrix = QPDFObjectHandle::newArray();
        for (double v : {u.a / w, u.b / w, u.c / h, u.d / h, u.e - u.a * box.llx / w - u.c * box.lly / h,
                         u.f - u.b * box.llx / w - u.d * box.lly / h})
            matrix.appendItem(QPDFObjectHandle::newReal(v, 12));
        dict.replaceKey("/Matrix", matrix);
        return form;
    }

    // Every reference to a replaced object inside `object`'s direct parts, made to its replacement.
    static void replace_references(QPDFObjectHandle object,
                                   const std::map<QPDFObjGen, QPDFObjectHandle>& by) {
        std::vector<QPDFObjectHandle> pending{std::move(object)};
        while (!pending.empty()) {
            QPDFObjectHandle at = std::move(pending.back());
            pending.pop_back();
            auto visit = [&](QPDFObjectHandle item, auto replace) {
                if (!item.isIndirect()) {
                    if (item.isDictionary() || item.isArray())
                        pending.push_back(item);
                } else if (auto found = by.find(item.getObjGen()); found != by.end()) {
                    replace(found->second);
                }
            };
            if (at.isDictionary()) {
                for (const std::string& key : at.getKeys())
                    visit(at.getKey(key), [&](const QPDFObjectHandle& to) { at.replaceKey(key, to); });
            } else if (at.isArray()) {
                for (int i = 0, n = at.getArrayNItems(); i < n; ++i)
                    visit(at.getArrayItem(i), [&](const QPDFObjectHandle& to) { at.setArrayItem(i, to); });
            }
        }
    }

    // The marker that an image of one pixel carries as its JPEG's first comment; empty for any other object.
    static std::string marker_of(QPDFObjectHandle& object) {
        if (!object.isStream())
            return {};
        QPDFObjectHandle dict = object.getDict();
        auto is_one = [&](const char* key) {
            QPDFObjectHandle v = dict.getKey(key);
            return v.isInteger() && v.getIntValue() == 1;
        };
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || !is_one("/Width") || !is_one("/Height") ||
            !dict.getKey("/Filter").isNameAndEquals("/DCTDecode"))
            return {};
        std::shared_ptr<Buffer> raw = object.getRawStreamData();
        const unsigned char* b = raw->getBuffer();
        const std::size_t size = raw->getSize();
        if (size < 6 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF || b[3] != 0xFE)
            return {};
        const std::size_t length = std::size_t(b[4]) << 8 | b[5];
        if (length < 2 || 4 + length > size)
            return {};
        return std::string(reinterpret_cast<const char*>(b) + 6, length - 2);
    }

    // The URI links of each source's page as link annotations of their page, with a URI action and no border,
    // as readers expect.
    static void add_links(QPDF& pdf, const std::vector<Links>& sources) {
        if (sources.empty())
            return;
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        for (const Links& links : sources) {
            if (links.page >= pages.size())
                continue;
            QPDF source;
            source.setSuppressWarnings(true);
            source.processMemoryFile("links.pdf", reinterpret_cast<const char*>(links.pdf->data()),
                                     links.pdf->size());
            std::vector<QPDFPageObjectHelper> drawn = QPDFPageDocumentHelper(source).getAllPages();
            if (drawn.size() != 1)
                throw InvalidOperation("The PDF can't be finished: a document's links have no page.");
            const QPDFObjectHandle::Rectangle box = drawn[0].getMediaBox().getArrayAsRectangle();
            const double sx = (links.x2 - links.x1) / (box.urx - box.llx),
                         sy = (links.y2 - links.y1) / (box.ury - box.lly);
            if (!(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0))
                continue;
            QPDFObjectHandle annots = drawn[0].getObjectHandle().getKey("/Annots");
            for (int i = 0, n = annots.isArray() ? annots.getArrayNItems() : 0; i < n; ++i) {
                QPDFObjectHandle a = annots.getArrayItem(i), action = a.getKey("/A");
                if (!a.getKey("/Subtype").isNameAndEquals("/Link") ||
                    !action.getKey("/S").isNameAndEquals("/URI") || !action.getKey("/URI").isString() ||
                    !a.getKey("/Rect").isRectangle())
                    continue;
                QPDFObjectHandle::Rectangle r = a.getKey("/Rect").getArrayAsRectangle();
                const double x1 = std::max(links.x1, links.x1 + (std::min(r.llx, r.urx) - box.llx) * sx),
                             y1 = std::max(links.y1, links.y1 + (std::min(r.lly, r.ury) - box.lly) * sy),
                             x2 = std::min(links.x2, links.x1 + (std::max(r.llx, r.urx) - box.llx) * sx),
                             y2 = std::min(links.y2, links.y1 + (std::max(r.lly, r.ury) - box.lly) * sy);
                if (x2 > x1 && y2 > y1)
                    add_link(pdf, pages[links.page].getObjectHandle(), {x1, y1, x2, y2},
                             action.getKey("/URI").getStringValue());
            }
        }
    }

    static void add_link(QPDF& pdf, QPDFObjectHandle page, const QPDFObjectHandle::Rectangle& area,
                         const std::string& uri) {
        QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
        action.replaceKey("/S", QPDFObjectHandle::newName("/URI"));
        action.replaceKey("/URI", QPDFObjectHandle::newString(uri_of(uri)));
        QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
        annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
        annotation.replaceKey("/Rect", QPDFObjectHandle::newArray(area));
        annotation.replaceKey("/Border", QPDFObjectHandle::parse("[0 0 0]"));
        annotation.replaceKey("/A", action);
        annotation.replaceKey("/P", page);
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (!annots.isArray()) {
            annots = QPDFObjectHandle::newArray();
            page.replaceKey("/Annots", annots);
        }
        annots.appendItem(pdf.makeIndirectObject(annotation));
    }

    // A URI action's target is 7-bit ASCII: an IRI's other bytes are percent-encoded, as URIs carry them.
    static std::string uri_of(const std::string& iri) {
        static const char hex[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : iri) {
            if (c > 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    }

    // The user access bits of a revision 3 handler: bits 7, 8 and 13 to 32 set, bits 1 and 2 clear, and
    // of the eight permission bits those asked for (the PdfPermissions values are those bits).
    static int r3_permissions(std::uint32_t asked) {
        return static_cast<int>(0xFFFFF0C0u | (asked & 0xF3Cu));
    }

    static void encrypt(QPDF& pdf, QPDFWriter& writer, const Encryption& e) {
        std::string user = doc_encoded(e.user_password, "user");
        std::string owner =
            e.owner_password.empty() ? random_password() : doc_encoded(e.owner_password, "owner");
        auto allowed = [&](std::uint32_t bit) { return (e.permissions & bit) != 0; };
        // The algorithms offered are those of revisions 2 and 3 of the standard handler, both RC4.
        if (!e.key_128) {
            writer.setR2EncryptionParametersInsecure(user.c_str(), owner.c_str(), allowed(4), allowed(8),
                                                     allowed(16), allowed(32));
            return;
        }
        // qpdf's own parameters can't say high-quality printing without printing, so the handler's values
        // are computed for the bits asked for and copied from a first encrypted copy whose encryption
        // dictionary says them.
        QPDFWriter first(pdf);
        first.setOutputMemory();
        first.setR3EncryptionParametersInsecure(user.c_str(), owner.c_str(), true, true, true, true, true,
                                                true, qpdf_r3p_full);
        first.write();
        std::shared_ptr<Buffer> bytes = first.getBufferSharedPointer();
        QPDF source;
        source.setSuppressWarnings(true);
        source.processMemoryFile("encrypted.pdf", reinterpret_cast<const char*>(bytes->getBuffer()),
                                 bytes->getSize(), user.c_str());
        QPDFObjectHandle trailer = source.getTrailer();
        const std::string id1 = trailer.getKey("/ID").getArrayItem(0).getStringValue();
        const int permissions = r3_permissions(e.permissions);
        std::string o, u;
        QPDF::compute_encryption_O_U(user.c_str(), owner.c_str(), 2, 3, 16, permissions, true, id1, o, u);
        QPDFObjectHandle dictionary = trailer.getKey("/Encrypt");
        dictionary.replaceKey("/P", QPDFObjectHandle::newInteger(permissions));
        dictionary.replaceKey("/O", QPDFObjectHandle::newString(o));
        dictionary.replaceKey("/U", QPDFObjectHandle::newString(u));
        writer.copyEncryptionParameters(source); // copies the values: `source` may go
    }
};

} // namespace
} // namespace pexalo::standin::pdf

PEXALO_ENGINE(pdf, pexalo::standin::pdf::PdfEngine, pexalo::standin::pdf::QpdfEngine)
