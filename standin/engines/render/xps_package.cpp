// The XPS package: a fixed-document sequence with one document of fixed pages and the images they show,
// and the pages drawn onto cairo's SVG surface.
#include "standin/engines/render/xps.h"
#include "standin/runtime/errors.h"

#include <cairo-svg.h>
#include <zip.h>

#include <charconv>
#include <deque>

namespace pexalo::standin::render {
namespace {

// Pages travel through here in two stages. xps_page() has the caller's draw function paint onto a
// cairo SVG surface, then turns that SVG into page markup. write_xps() later zips the finished
// pages in memory. XpsParts links the stages: add_image() names each distinct image, pages list
// those names, and write_xps() looks the bytes up again. The same XpsParts must therefore serve
// the pages and the final write.
const char* const ns = "http://schemas.microsoft.com/xps/2005/06";

// Formats to at most nine significant digits with a point whatever the locale, and no trailing
// zeros: 816.0 gives "816" and 793.7007874 gives "793.700787". The longest result is well under 32
// characters, so the conversion always fits.
std::string number(double v) {
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
    return std::string(buffer, r.ptr);
}

// A zip archive built in memory. libzip reads the data of added entries only in close(), so the
// bytes passed in must stay valid and unchanged until then.
class Package {
public:
    Package() {
        zip_error_init(&m_error);
        m_source = zip_source_buffer_create(nullptr, 0, 0, &m_error);
        if (m_source == nullptr)
            fail();
        // Opening the archive hands one reference to libzip, which zip_close() gives up. This
        // second reference keeps the written bytes readable in close().
        zip_source_keep(m_source);
        m_zip = zip_open_from_source(m_source, ZIP_TRUNCATE, &m_error);
        if (m_zip == nullptr)
            fail();
    }
    // An archive still open here was never written, so it is discarded. This body runs before
    // m_texts is destroyed, so the entries' text outlives the archive that points at it.
    ~Package() {
        if (m_zip != nullptr)
            zip_discard(m_zip);
        if (m_source != nullptr)
            zip_source_free(m_source);
        zip_error_fini(&m_error);
    }

    void add(const std::string& name, std::string text) {
        // A deque leaves its elements in place as it grows. In a vector, growth would move short
        // strings and leave libzip with dangling pointers.
        m_texts.push_back(std::move(text));
        add(name, m_texts.back().data(), m_texts.back().size(), true);
    }
    // Encoded images are stored as they are: deflate would not make them smaller.
    void add_stored(const std::string& name, const std::string& data) {
        // The bytes are not copied: the caller's string must outlive close().
        add(name, data.data(), data.size(), false);
    }

    Bytes close() {
        if (zip_close(m_zip) != 0) {
            m_error = *zip_get_error(m_zip);
            fail();
        }
        // zip_close() has freed the archive, and the destructor must not discard it again. After a
        // failed close it stays open, so the pointer is kept for the destructor.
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
        // A missing source becomes index -1, so one check below covers both failures.
        zip_int64_t index = s == nullptr ? -1 : zip_file_add(m_zip, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when the entry is added; after a failure it still
            // belongs to this code.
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

const char* const relationships_ns = "http://schemas.openxmlformats.org/package/2006/relationships";

} // namespace

// Returns the part name for these bytes, reusing the earlier one for identical data; `jpeg` then
// has no effect.
std::string XpsParts::add_image(std::string data, bool jpeg) {
    const std::size_t hash = std::hash<std::string>()(data);
    auto [first, last] = m_by_hash.equal_range(hash);
    // Different images can share a hash, so only equal bytes count as a match.
    for (auto it = first; it != last; ++it)
        if (m_parts.at(it->second) == data)
            return it->second;
    // Numbers follow the count of stored images: with two held, a new JPEG becomes
    // "/Documents/1/Resources/Images/3.jpg".
    std::string name =
        "/Documents/1/Resources/Images/" + std::to_string(m_parts.size() + 1) + (jpeg ? ".jpg" : ".png");
    m_by_hash.emplace(hash, name);
    m_parts.emplace(name, std::move(data));
    return name;
}

Bytes cairo_svg(double width, double height, double scale, const std::function<void(cairo_t*)>& draw) {
    MemoryFile file;
    Surface surface(cairo_svg_surface_create(file.path().c_str(), width, height));
    // What SVG can't show (compositing operators but "over") cairo draws as images: `scale` pixels to the
    // unit, which cairo counts as a point.
    cairo_surface_set_fallback_resolution(surface.get(), 72 * scale, 72 * scale);
    Context cr(cairo_create(surface.get()));
    draw(cr.get());
    // The context holds any drawing error and must be asked before it is released. Finishing the
    // surface then writes out the rest of the SVG, which can fail by itself, so the surface is
    // asked next. The file is read only after both.
    cairo_status_t status = cairo_status(cr.get());
    cr.reset();
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("The drawing can't be written as SVG: ") +
                               cairo_status_to_string(status));
    return file.read();
}

XpsPage xps_page(double width, double height, double scale, const std::function<void(cairo_t*)>& draw,
                 XpsParts& parts, const std::vector<XpsDrawing>& drawings) {
    Bytes svg = cairo_svg(width, height, scale, draw);
    return {width, height,
            svg_to_xps({reinterpret_cast<const char*>(svg.data()), svg.size()}, parts, drawings).markup};
}

// `parts` must hold each image the pages name, or the lookup at the end throws.
Bytes write_xps(const std::vector<XpsPage>& pages, const XpsParts& parts) {
    Package zip;
    // Types go by extension alone, so a part with a new extension needs an entry here.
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
            "<Default Extension=\"jpg\" ContentType=\"image/jpeg\"/>"
            "</Types>");
    zip.add("_rels/.rels",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
                relationships_ns +
                "\"><Relationship Id=\"R0\" "
                "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" "
                "Target=\"/FixedDocumentSequence.fdseq\"/></Relationships>");
    zip.add("FixedDocumentSequence.fdseq",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FixedDocumentSequence xmlns=\"") + ns +
                "\"><DocumentReference Source=\"/Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>");
    std::string fdoc =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FixedDocument xmlns=\"") + ns + "\">";
    // An image shown on several pages is written once, since libzip refuses a second entry of the
    // same name. Images that no page lists are left out.
    std::set<std::string> used;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const XpsPage& page = pages[i];
        std::string n = std::to_string(i + 1);
        std::string w = number(page.width), h = number(page.height);
        fdoc += "<PageContent Source=\"/Documents/1/Pages/" + n + ".fpage\" Width=\"" + w + "\" Height=\"" +
                h + "\"/>";
        zip.add("Documents/1/Pages/" + n + ".fpage",
                std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FixedPage xmlns=\"") + ns +
                    "\" xml:lang=\"und\" Width=\"" + w + "\" Height=\"" + h + "\">" + page.content.text +
                    "</FixedPage>");
        if (page.content.parts.empty())
            continue;
        std::string rels =
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
            relationships_ns + "\">";
        // Relationship ids need to be unique only within one page's part, so each page starts
        // again at R1.
        int id = 0;
        for (const std::string& part : page.content.parts) {
            rels += "<Relationship Id=\"R" + std::to_string(++id) +
                    "\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" Target=\"" +
                    part + "\"/>";
            used.insert(part);
        }
        zip.add("Documents/1/Pages/_rels/" + n + ".fpage.rels", rels + "</Relationships>");
    }
    fdoc += "</FixedDocument>";
    zip.add("Documents/1/FixedDocument.fdoc", fdoc);
    // Part names start with a slash and zip entry names do not, so the first character is dropped.
    for (const std::string& part : used)
        zip.add_stored(part.substr(1), parts.all().at(part));
    return zip.close();
}

} // namespace pexalo::standin::render
