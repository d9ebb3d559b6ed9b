// The XPS package: a fixed-document sequence with one document whose pages each show a page image.
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <zip.h>

#include <cstdio>
#include <deque>

namespace pexalo::standin::render {
namespace {

const char* const ns = "http://schemas.microsoft.com/xps/2005/06";

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", v);
    return buffer;
}

class Package {
public:
    Package() {
        zip_error_init(&m_error);
        m_source = zip_source_buffer_create(nullptr, 0, 0, &m_error);
        if (m_source == nullptr)
            fail();
        zip_source_keep(m_source);
        m_zip = zip_open_from_source(m_source, ZIP_TRUNCATE, &m_error);
        if (m_zip == nullptr)
            fail();
    }
    ~Package() {
        if (m_zip != nullptr)
            zip_discard(m_zip);
        if (m_source != nullptr)
            zip_source_free(m_source);
        zip_error_fini(&m_error);
    }

    void add(const std::string& name, std::string text) {
        m_texts.push_back(std::move(text));
        add(name, m_texts.back().data(), m_texts.back().size(), true);
    }
    void add(const std::string& name, const Bytes& data) { add(name, data.data(), data.size(), false); }

    Bytes close() {
        if (zip_close(m_zip) != 0) {
            m_error = *zip_get_error(m_zip);
            fail();
        }
        m_zip = nullptr;
        Bytes out;
        if (zip_source_open(m_source) != 0)
            fail();
        zip_source_seek(m_source, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(m_source);
        zip_source_seek(m_source, 0, SEEK_SET);
        out.resize(std::size_t(size));
        zip_int64_t read = zip_source_read(m_source, out.data(), zip_uint64_t(size));
        zip_source_close(m_source);
        if (read != size)
            fail();
        return out;
    }

private:
    void add(const std::string& name, const void* data, std::size_t size, bool compress) {
        zip_source_t* s = zip_source_buffer(m_zip, data, size, 0);
        zip_int64_t index = s == nullptr ? -1 : zip_file_add(m_zip, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            if (s != nullptr)
                zip_source_free(s);
            throw InvalidOperation("The XPS package can't be written: " + std::string(zip_strerror(m_zip)));
        }
        zip_set_file_compression(m_zip, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    [[noreturn]] void fail() {
        throw InvalidOperation("The XPS package can't be written: " +
                               std::string(zip_error_strerror(&m_error)));
    }

    zip_error_t m_error;
    zip_source_t* m_source = nullptr;
    zip_t* m_zip = nullptr;
    std::deque<std::string> m_texts; // the parts' text must live until the package is closed
};

} // namespace

Bytes write_xps(const std::vector<XpsPage>& pages) {
    Package zip;
    zip.add("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"fdseq\" "
            "ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
            "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
            "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "</Types>");
    zip.add("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"R0\" Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" "
            "Target=\"/FixedDocumentSequence.fdseq\"/></Relationships>");
    zip.add("FixedDocumentSequence.fdseq",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FixedDocumentSequence xmlns=\"") + ns +
                "\"><DocumentReference Source=\"/Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>");
    std::string fdoc =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FixedDocument xmlns=\"") + ns + "\">";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const XpsPage& page = pages[i];
        std::string n = std::to_string(i + 1);
        std::string image = "/Documents/1/Resources/Images/" + n + ".png";
        // The image's own size: cairo writes no resolution, so a reader takes 96 pixels to the inch.
        std::uint32_t pw = 0, ph = 0;
        if (page.png.size() >= 24)
            for (int k = 0; k < 4; ++k) {
                pw = (pw << 8) | page.png[16 + k];
                ph = (ph << 8) | page.png[20 + k];
            }
        std::string w = number(page.width), h = number(page.height);
        fdoc += "<PageContent Source=\"/Documents/1/Pages/" + n + ".fpage\" Width=\"" + w + "\" Height=\"" +
                h + "\"/>";
        zip.add("Documents/1/Pages/" + n + ".fpage",
                std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FixedPage xmlns=\"") + ns +
                    "\" xml:lang=\"und\" Width=\"" + w + "\" Height=\"" + h + "\"><Path Data=\"M 0,0 L " + w +
                    ",0 " + w + "," + h + " 0," + h + " Z\"><Path.Fill><ImageBrush ImageSource=\"" + image +
                    "\" Viewbox=\"0,0," + std::to_string(pw) + "," + std::to_string(ph) +
                    "\" ViewboxUnits=\"Absolute\" Viewport=\"0,0," + w + "," + h +
                    "\" ViewportUnits=\"Absolute\" TileMode=\"None\"/></Path.Fill></Path></FixedPage>");
        zip.add("Documents/1/Pages/_rels/" + n + ".fpage.rels",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"R1\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" "
                "Target=\"" +
                    image + "\"/></Relationships>");
        zip.add("Documents/1/Resources/Images/" + n + ".png", page.png);
    }
    fdoc += "</FixedDocument>";
    zip.add("Documents/1/FixedDocument.fdoc", fdoc);
    return zip.close();
}

} // namespace pexalo::standin::render
