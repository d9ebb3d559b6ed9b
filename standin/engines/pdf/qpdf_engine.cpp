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

#include <random>

namespace pexalo::standin::pdf {
namespace {

// Passwords of revisions 2 and 3 are in PDFDocEncoding; text that has no form there is refused rather
// than silently changed into another password.
std::string doc_encoded(const std::string& utf8, const char* which) {
    std::string out;
    if (!QUtil::utf8_to_pdf_doc(utf8, out, '?'))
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
    // Each link as a link annotation over its area, with a URI action and no border, as readers expect.
    static void add_links(QPDF& pdf, const std::vector<Link>& links) {
        if (links.empty())
            return;
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        for (const Link& link : links) {
            if (link.page >= pages.size())
                continue;
            QPDFObjectHandle page = pages[link.page].getObjectHandle();
            QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
            action.replaceKey("/S", QPDFObjectHandle::newName("/URI"));
            action.replaceKey("/URI", QPDFObjectHandle::newString(uri_of(link.uri)));
            QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
            annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
            annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
            annotation.replaceKey("/Rect", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                               link.x1, link.y1, link.x2, link.y2)));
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
