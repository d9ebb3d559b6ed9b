// The drawing engine: SVG documents and hand-made drawing onto raster, PDF and XPS pages. Plain C++ types
// only; the library behind it (librsvg, cairo, gdk-pixbuf and the image encoders) is loaded on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::render {

using Bytes = std::vector<std::uint8_t>;

enum class OutputFormat { Png, Jpeg, Bmp, Gif, Tiff, Webp, Pdf, Xps };

// Colour components from 0 to 1, not premultiplied.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// An affine matrix as in SVG: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

// The texts of the document information of a PDF file; absent fields are left out. Its dates are written
// when the file is finished, since the drawing library writes them in a form that PDF does not read.
struct PdfInfo {
    std::optional<std::string> title, author, subject, keywords, creator;
};

struct OutputSettings {
    OutputFormat format = OutputFormat::Png;
    // Pixels per inch of raster output (and of the page images of XPS); CSS pixels are 96 to the inch.
    double dpi_x = 96, dpi_y = 96;
    Rgba background;
    int jpeg_quality = 95;
    bool antialias = true;
    bool hinting = false;
    int tiff_compression = 5; // a TIFF compression code: 1 none, 5 LZW, 32773 PackBits
    PdfInfo pdf;
};

// A parsed SVG document.
class SvgImage {
public:
    virtual ~SvgImage() = default;
    // The document's own size in CSS pixels: its width and height, else its viewBox, else its drawing.
    virtual double width() const = 0;
    virtual double height() const = 0;
};

// How the paint of a fill or a stroke is made.
struct GradientStop {
    double offset = 0;
    Rgba color;
};
struct Paint {
    enum class Kind { Solid, Linear, Radial, Image } kind = Kind::Solid;
    Rgba color{0, 0, 0, 1};
    // Linear: (x0, y0) to (x1, y1); radial: centre (x0, y0), radius r1, focus (x1, y1).
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r1 = 0;
    std::vector<GradientStop> stops;
    Bytes image; // encoded raster of a texture
    Affine transform;
    // Beyond the gradient's ends or the image's edges: the end colours go on, the paint repeats, repeats
    // mirrored, or (images only) nothing is painted.
    enum class Extend { Pad, Repeat, Reflect, None } extend = Extend::Pad;
    double opacity = 1; // of an image
};

struct StrokeStyle {
    double width = 1;
    int cap = 0;  // 0 butt, 1 round, 2 square
    int join = 0; // 0 miter, 1 round, 2 bevel
    double miter_limit = 4;
    std::vector<double> dashes;
    double dash_offset = 0;
};

struct TextStyle {
    std::string family = "sans-serif";
    double size = 16;
    bool italic = false;
    bool bold = false;
    double letter_spacing = 0;
    // The data of a font file to draw with in place of the family; bold and italic are then made from it
    // where the font is neither.
    std::shared_ptr<const Bytes> font;
};

// One glyph of a run of text as drawn: its index in the font, its advance, where it begins along the
// baseline from the run's origin, and the text it stands for.
struct GlyphPlacement {
    std::uint32_t index = 0;
    double advance = 0, offset = 0;
    std::string text; // UTF-8
};

// The links of a document drawn onto a page of a PDF file: a one-page PDF whose link annotations are the
// drawing's, its page standing for the area (x1, y1, x2, y2) of the file's page `page`, as PDF gives areas
// (points from the page's lower left corner).
struct PageLinks {
    std::size_t page = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::shared_ptr<const Bytes> pdf;
};

// A document drawn onto a page of a PDF file as a one-page PDF of its own: the file holds, where the drawing
// stands, an image that `marker` names, which the drawing's page replaces.
struct PageDrawing {
    std::string marker;
    std::shared_ptr<const Bytes> pdf;
};

// What a PDF file that the drawing library wrote doesn't hold yet: its link annotations and the drawings
// of documents on its pages.
struct PdfAdditions {
    std::vector<PageLinks> links;
    std::vector<PageDrawing> drawings;
};

// One output document made of pages. The drawing calls act on the current page in CSS pixels, under the
// current transformation; a page is encoded when it ends. Errors throw the managed error types.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void begin_page(double width, double height) = 0;
    virtual void end_page() = 0;
    virtual bool in_page() const = 0;
    // Ends the document. Raster formats give one file per page; PDF and XPS give one file.
    virtual std::vector<Bytes> finish() = 0;
    // The files the document would give if it ended now, the open page as it stands included, without
    // ending it; none before the first page.
    virtual std::vector<Bytes> snapshot() = 0;
    // What the PDF file that the last finish() or snapshot() gave doesn't hold yet.
    virtual PdfAdditions additions() const = 0;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void set_matrix(const Affine& m) = 0;
    virtual void transform(const Affine& m) = 0;
    virtual Affine matrix() const = 0;

    virtual void move_to(double x, double y) = 0;
    virtual void line_to(double x, double y) = 0;
    virtual void curve_to(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void close_path() = 0;
    virtual void rectangle(const Rect& r) = 0;

    // Paint the current path and then clear it; `even_odd` chooses the fill rule.
    virtual void fill(const Paint& paint, bool even_odd) = 0;
    virtual void stroke(const Paint& paint, const StrokeStyle& style) = 0;
    virtual void fill_and_stroke(const Paint& fill, const Paint& stroke, const StrokeStyle& style,
                                 bool even_odd) = 0;
    virtual void clip(bool even_odd) = 0;

    // Text from (x, y) on its baseline; gives the glyphs drawn.
    virtual std::vector<GlyphPlacement> fill_text(std::string_view utf8, double x, double y,
                                                  const TextStyle& style, const Paint& paint) = 0;
    virtual std::vector<GlyphPlacement> stroke_text(std::string_view utf8, double x, double y,
                                                    const TextStyle& style, const Paint& paint,
                                                    const StrokeStyle& stroke) = 0;
    // An encoded raster (PNG, JPEG, GIF, BMP, TIFF, WebP or SVG) stretched over `r`.
    virtual void draw_image(const Bytes& data, const Rect& r) = 0;
    // A whole document drawn into `viewport` as its own preserveAspectRatio says.
    virtual void draw_svg(const SvgImage& image, const Rect& viewport) = 0;
};

class RenderEngine {
public:
    virtual ~RenderEngine() = default;
    // Parses `data`. `base` is the folder or file URI that relative references resolve against; only
    // files under that folder are read. The fonts in `font_folders` join the system's while the document
    // is drawn. Malformed input throws FormatError.
    virtual std::unique_ptr<SvgImage> load_svg(std::string_view data, const std::string& base,
                                               const std::vector<std::string>& font_folders = {}) = 0;
    // As load_svg, for a document that is then drawn whole on a raster page of its own size at 96 pixels
    // to the inch, antialiased or not: it is drawn as it is parsed, and the page's draw_svg takes that
    // drawing. Drawn otherwise, it is drawn again as asked.
    virtual std::unique_ptr<SvgImage> load_svg_for_page(std::string_view data, const std::string& base,
                                                        const std::vector<std::string>& font_folders,
                                                        bool antialias) = 0;
    virtual std::unique_ptr<Canvas> open(const OutputSettings& settings) = 0;
    // An encoded raster image (any format the engine reads) as PNG; FormatError when it can't be read.
    virtual Bytes png_of(const Bytes& image) = 0;
    // Whether a canvas's draw_image takes `image` for an SVG document, which it has the drawing host draw.
    virtual bool takes_for_svg(const Bytes& image) const = 0;
};

} // namespace pexalo::standin::render
