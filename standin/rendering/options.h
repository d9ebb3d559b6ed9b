// Rendering options: what every device shares (background, resolution, page set-up, CSS media), and what
// the image and PDF outputs add. The save options of the converter are these same objects under the
// save-options types.
#pragma once

#include "standin/engines/render/render_engine.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pexalo::standin::rendering {

// Values of MediaType.
constexpr std::int32_t kPrintMedia = 0, kScreenMedia = 1;
// Values of AtPagePriority: whether the page set-up or the document's own @page rules win.
constexpr std::int32_t kOptionsPagePriority = 0, kCssPagePriority = 1;

// A page: its size and margins in CSS pixels. A page nobody set has no size: the output then takes the
// document's own size.
struct PageBox {
    double width = 0, height = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool has_size() const { return width > 0 && height > 0; }
};

// The size and margins of a drawing Page object (none for null).
PageBox page_box(const Object* page);

// Values of the SizingType enumeration: how a document is put on a page of a set size.
enum class Sizing : std::int32_t { FitContent = 0, ScaleContent = 1, Contain = 2, Crop = 3 };

class PageSetup : public Object {
public:
    const TypeInfo& type() const override;

    std::int32_t at_page_priority = kOptionsPagePriority;
    // Page objects of the drawing values; null until set (the first, left and right pages are then the
    // page for any page).
    std::shared_ptr<Object> any_page, first_page, left_page, right_page;
    Sizing sizing = Sizing::Crop;

    // The page for the page numbered `index` from 0: the first page, then left and right pages in turn
    // (the first page is a right page), then any page.
    PageBox page_for(int index) const;
};

class CssOptions : public Object {
public:
    const TypeInfo& type() const override;
    std::int32_t media_type = kScreenMedia;
};

class TextOptions : public Object {
public:
    const TypeInfo& type() const override;
    bool use_hinting = false;
};

class PdfDocumentInfo : public Object {
public:
    const TypeInfo& type() const override;
    std::optional<std::string> title, author, subject, keywords, creator, producer;
    std::optional<std::int64_t> creation_date, modification_date; // DateTime ticks and kind
};

class PdfEncryptionInfo : public Object {
public:
    const TypeInfo& type() const override;
    std::optional<std::string> user_password, owner_password;
    std::int32_t permissions = 0;
    std::int32_t algorithm = 1; // RC4 with 128-bit keys
};

// The options of every device. One class serves all options types; `type()` is the one it was made as.
class RenderingOptions : public Object {
public:
    explicit RenderingOptions(const TypeInfo& type);
    const TypeInfo& type() const override { return m_type; }

    // Background: straight ARGB bytes; transparent by default.
    std::uint8_t background[4] = {0, 0, 0, 0};
    // Resolutions as they were set (drawing Resolution values, read back as they were given; null for none,
    // which draws at the default, 96 dpi) and their densities in dots per inch.
    std::shared_ptr<Object> resolution_x, resolution_y;
    std::optional<double> dpi_x = 96.0, dpi_y = 96.0;
    std::shared_ptr<PageSetup> page_setup = std::make_shared<PageSetup>();
    std::shared_ptr<CssOptions> css = std::make_shared<CssOptions>();

    // Image output.
    std::int32_t image_format = 2; // PNG
    std::int32_t compression = 2;  // LZW, for TIFF
    bool use_antialiasing = true;
    std::shared_ptr<TextOptions> text = std::make_shared<TextOptions>();

    // PDF output.
    std::shared_ptr<PdfDocumentInfo> document_info = std::make_shared<PdfDocumentInfo>();
    std::int32_t form_field_behaviour = 0;
    std::int32_t jpeg_quality = 95;
    std::shared_ptr<PdfEncryptionInfo> encryption;
    bool is_tagged_pdf = false;

    // The drawing engine's settings for `format`.
    render::OutputSettings settings(render::OutputFormat format) const;

private:
    const TypeInfo& m_type;
};

// The format an image options value names (ImageFormat), checked.
render::OutputFormat image_format(std::int32_t value);
// The file extension of a format, without the dot.
const char* extension(render::OutputFormat format);

} // namespace pexalo::standin::rendering
