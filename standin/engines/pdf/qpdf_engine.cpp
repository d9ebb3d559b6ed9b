// PDF finishing over qpdf.
#include "standin/engines/pdf/pdf_engine.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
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
            if (finish.producer) {
                QPDFObjectHandle trailer = pdf.getTrailer();
                QPDFObjectHandle info = trailer.getKey("/Info");
                if (!info.isDictionary()) {
                    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                    trailer.replaceKey("/Info", info);
                }
                info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(*finish.producer));
            }
            QPDFWriter writer(pdf);
            writer.setOutputMemory();
            if (finish.encryption)
                encrypt(writer, *finish.encryption);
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
    static void encrypt(QPDFWriter& writer, const Encryption& e) {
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
        qpdf_r3_print_e print = !allowed(4) ? qpdf_r3p_none : allowed(2048) ? qpdf_r3p_full : qpdf_r3p_low;
        writer.setR3EncryptionParametersInsecure(user.c_str(), owner.c_str(), allowed(512), allowed(16),
                                                 allowed(1024), allowed(32), allowed(256), allowed(8), print);
    }
};

} // namespace
} // namespace pexalo::standin::pdf

PEXALO_ENGINE(pdf, pexalo::standin::pdf::PdfEngine, pexalo::standin::pdf::QpdfEngine)
