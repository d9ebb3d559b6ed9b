// XPS pages: what cairo's SVG surface writes of a page, read back and written again as the elements of a
// fixed page (paths, brushes, clips, opacity, transforms and images), and the package that holds the pages.
#pragma once

#include "standin/engines/render/internal.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::render {

// The parts that the pages of one XPS document share: images, each stored once.
class XpsParts {
public:
    // The name of the part that holds an encoded PNG or JPEG image; the same image gives the same part.
    std::string add_image(std::string data, bool jpeg);
    // Part names and their data.
    const std::map<std::string, std::string>& all() const { return m_parts; }

private:
    std::map<std::string, std::string> m_parts;
    std::multimap<std::size_t, std::string> m_by_hash;
};

// Elements of a fixed page and the parts that they need.
struct XpsMarkup {
    std::string text;
    std::set<std::string> parts;
};

// A drawing made elsewhere (an SVG document drawn by the drawing host), already written as XPS elements,
// over `width` x `height` units from its origin. A page shows it where it paints a 1 x 1 image whose URI
// mime data is `xps_drawing_uri(k)`, k its index among the page's drawings: the image's square stands for
// the drawing's area.
struct XpsDrawing {
    XpsMarkup markup;
    double width = 0, height = 0;
};
std::string xps_drawing_uri(std::size_t index);

// The drawing that cairo's SVG surface wrote, as XPS elements, over the size of its view box. Images and
// their parts join `parts`. InvalidOperation when it holds what XPS elements can't show.
XpsDrawing svg_to_xps(std::string_view svg, XpsParts& parts, const std::vector<XpsDrawing>& drawings = {});

// What `draw` draws onto cairo's SVG surface of `width` x `height` units, which draws what SVG can't show
// as images of `scale` pixels to the unit. InvalidOperation when cairo fails.
Bytes cairo_svg(double width, double height, double scale, const std::function<void(cairo_t*)>& draw);

// A page of `width` x `height` CSS pixels (the unit of XPS pages), drawn by `draw` onto cairo's SVG
// surface at `scale` pixels to the unit for what it can only hold as images, and written as XPS elements.
struct XpsPage {
    double width = 0, height = 0;
    XpsMarkup content;
};
XpsPage xps_page(double width, double height, double scale, const std::function<void(cairo_t*)>& draw,
                 XpsParts& parts, const std::vector<XpsDrawing>& drawings);

// The XPS package of the pages: a fixed-document sequence of one document.
Bytes write_xps(const std::vector<XpsPage>& pages, const XpsParts& parts);

} // namespace pexalo::standin::render
