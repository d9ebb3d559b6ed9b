/*
 * Turns the options that callers set into what the drawing engine takes: a page box for a page
 * number, and output settings for a format. settings() takes the format as a parameter, and the
 * checks that concern TIFF or PDF alone run only for that format. So a value can be stored without
 * complaint and be refused later, when the output that can't take it is made.
 */
#include "standin/rendering/options.h"

#include "standin/drawing/units.h"
#include "standin/runtime/errors.h"
#include "standin_types/svg.rendering.h"
#include "standin_types/svg.rendering.image.h"
#include "standin_types/svg.rendering.pdf.encryption.h"
#include "standin_types/svg.rendering.pdf.h"

namespace pexalo::standin::rendering {

const TypeInfo& PageSetup::type() const {
    return api::pexalo_ti_3C446C3B_PageSetup();
}
const TypeInfo& CssOptions::type() const {
    return api::pexalo_ti_9BB6FD89_CssOptions();
}
const TypeInfo& TextOptions::type() const {
    return api::pexalo_ti_1CD8DA6F_TextOptions();
}
const TypeInfo& PdfDocumentInfo::type() const {
    return api::pexalo_ti_E780B557_PdfDocumentInfo();
}
const TypeInfo& PdfEncryptionInfo::type() const {
    return api::pexalo_ti_5E80EE67_PdfEncryptionInfo();
}

// resolution_y copies resolution_x, which works because the header declares resolution_x first and
// members are initialised in that order. The type is kept by reference and must outlive the
// options.
RenderingOptions::RenderingOptions(const TypeInfo& type)
    : resolution_x(std::make_shared<drawing::Measure>(96.0, drawing::UnitKind::by_name("dpi"))),
      resolution_y(resolution_x), m_type(type) {}

// Without a first page, index 0 falls through to the right page; index 1 then takes the left page
// and index 2 the right again.
PageBox PageSetup::page_for(int index) const {
    if (index == 0 && first_page)
        return page_box(first_page.get());
    // Pages count from 1 in print: the first is a right page, the second a left page.
    const std::shared_ptr<Object>& side = index % 2 == 0 ? right_page : left_page;
    // With neither a side page nor any_page set, page_box gets null and the box has no size.
    return page_box(side ? side.get() : any_page.get());
}

render::OutputSettings RenderingOptions::settings(render::OutputFormat format) const {
    render::OutputSettings s;
    s.format = format;
    // An empty density means that the resolution was set to none, so the default applies.
    s.dpi_x = dpi_x.value_or(96);
    s.dpi_y = dpi_y.value_or(96);
    // The bytes are stored alpha first, while the engine takes alpha last, each scaled to 0 to 1:
    // {255, 255, 0, 0} becomes {1, 0, 0, 1}, opaque red.
    s.background = {background[1] / 255.0, background[2] / 255.0, background[3] / 255.0,
                    background[0] / 255.0};
    s.jpeg_quality = jpeg_quality;
    s.antialias = use_antialiasing;
    s.hinting = text && text->use_hinting;
    if (format == render::OutputFormat::Tiff) {
        // The numbers assigned are those of the TIFF Compression tag, where 1 means uncompressed.
        // Values 3 and 4 pass the property's setter and end in the default branch here.
        switch (compression) {
        case 2: // LZW
            s.tiff_compression = 5;
            break;
        case 5: // RLE: PackBits run lengths
            s.tiff_compression = 32773;
            break;
        case 6:
            s.tiff_compression = 1;
            break;
        default:
            throw NotSupported("CCITT compression is for black-and-white images only; use LZW, RLE or NONE.");
        }
    }
    if (format == render::OutputFormat::Pdf) {
        // The flag can be set freely; the refusal comes here, when a PDF is made.
        if (is_tagged_pdf)
            throw NotSupported("Tagged PDF output is not supported.");
        // The field is public, so the range is checked here as well as in the property's setter.
        if (jpeg_quality < 0 || jpeg_quality > 100)
            throw ArgumentOutOfRange("The JPEG quality must be from 0 to 100.");
        const PdfDocumentInfo& info = *document_info;
        s.pdf.title = info.title;
        s.pdf.author = info.author;
        s.pdf.subject = info.subject;
        s.pdf.keywords = info.keywords;
        s.pdf.creator = info.creator;
    }
    return s;
}

// Also serves as the check for setters and constructors, which call it only for its exception.
// Values run from 1 to 6, so 0 is refused.
render::OutputFormat image_format(std::int32_t value) {
    switch (value) {
    case 1:
        return render::OutputFormat::Jpeg;
    case 2:
        return render::OutputFormat::Png;
    case 3:
        return render::OutputFormat::Bmp;
    case 4:
        return render::OutputFormat::Gif;
    case 5:
        return render::OutputFormat::Tiff;
    case 6:
        return render::OutputFormat::Webp;
    default:
        throw ArgumentOutOfRange("Unknown image format " + std::to_string(value) + ".");
    }
}

// The switch has no default branch, so a compiler can warn when a new format is given no
// extension. "bin" answers for a value that no case lists.
const char* extension(render::OutputFormat format) {
    switch (format) {
    case render::OutputFormat::Png:
        return "png";
    case render::OutputFormat::Jpeg:
        return "jpg";
    case render::OutputFormat::Bmp:
        return "bmp";
    case render::OutputFormat::Gif:
        return "gif";
    case render::OutputFormat::Tiff:
        return "tiff";
    case render::OutputFormat::Webp:
        return "webp";
    case render::OutputFormat::Pdf:
        return "pdf";
    case render::OutputFormat::Xps:
        return "xps";
    }
    return "bin";
}

} // namespace pexalo::standin::rendering
