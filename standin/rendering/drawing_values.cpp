// The drawing values that rendering reads from the options and graphic contexts: the page box of a
// page, the paint of a brush and the matrix of a context.
#include "standin/rendering/device.h"
#include "standin/rendering/options.h"

#include "standin/drawing/paint.h"
#include "standin/drawing/units.h"
#include "standin/runtime/errors.h"

#include <cmath>
#include <string>
#include <vector>

namespace pexalo::standin::rendering {

// A null page, or an object that is not a Page, fails the cast and yields a PageBox with its own
// defaults, so callers need no check first.
PageBox page_box(const Object* page) {
    PageBox box;
    const auto* p = dynamic_cast<const drawing::Page*>(page);
    if (p == nullptr)
        return box;
    // Without a size the box keeps its default width and height. With one, a missing width or
    // height becomes 0 instead of that default.
    if (p->size()) {
        box.width = p->size()->width() ? p->size()->width()->pixels() : 0;
        box.height = p->size()->height() ? p->size()->height()->pixels() : 0;
    }
    // Once a margin exists all four sides are overwritten, an absent side with 0. Without one the
    // defaults of the box stand.
    if (const auto& margin = p->margin()) {
        auto side = [&](drawing::Margin::Side s) {
            const auto& v = margin->side(s);
            return v && !v->is_auto() ? v->length()->pixels() : 0.0; // an automatic margin is none
        };
        box.left = side(drawing::Margin::Left);
        box.top = side(drawing::Margin::Top);
        box.right = side(drawing::Margin::Right);
        box.bottom = side(drawing::Margin::Bottom);
    }
    return box;
}

namespace {

// A gradient's blend: at each blend position, the first colour mixed with the last by the blend factor.
void blend(const drawing::LinearGradientBrush& brush, std::vector<render::GradientStop>& stops) {
    // The two lists run in parallel. Both empty means no blend, and the stops stay as they were;
    // only one empty counts as a mismatch and throws.
    const std::vector<float>&positions = brush.blend_positions(), &factors = brush.blend_factors();
    if (positions.empty() && factors.empty())
        return;
    if (positions.size() != factors.size())
        throw ArgumentError("The blend has " + std::to_string(positions.size()) + " positions and " +
                            std::to_string(factors.size()) + " factors: they must be as many.");
    if (stops.empty())
        return;
    // The end colours are copied out before the clear below destroys the stops they come from. Any
    // stops between them are dropped, since the blend uses two colours only.
    const render::Rgba first = stops.front().color, last = stops.back().color;
    // Factor 0 gives the first colour and 1 the last: from 0.2 to 0.6 at factor 0.25, a channel
    // becomes 0.2 + 0.4 * 0.25 = 0.3.
    auto mix = [](double a, double b, double f) { return a + (b - a) * f; };
    stops.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double f = factors[i];
        stops.push_back({positions[i],
                         {mix(first.r, last.r, f), mix(first.g, last.g, f), mix(first.b, last.b, f),
                          mix(first.a, last.a, f)}});
    }
}

} // namespace

// Tries the kinds of brush in turn and returns at the first that fits. The fallback serves only a
// null brush; a kind that is not handled throws instead.
render::Paint brush_paint(const Object* brush, const render::Paint& fallback) {
    if (brush == nullptr)
        return fallback;
    // Channels go from 0 to 255 down to 0 to 1, so 51 becomes 0.2. The division is by a double, as
    // an integer one would leave only 0 or 1.
    auto colour = [](const ShlColorObject& c) {
        return render::Rgba{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
    };
    render::Paint paint;
    if (const auto* solid = dynamic_cast<const drawing::SolidBrush*>(brush)) {
        paint.color = colour(solid->color());
        return paint;
    }
    const auto* transformable = dynamic_cast<const drawing::TransformableBrush*>(brush);
    if (transformable == nullptr)
        throw NotSupported("This kind of brush can't be painted with.");
    const auto& e = transformable->matrix()->elements();
    paint.transform = {e[0], e[1], e[2], e[3], e[4], e[5]};
    if (const auto* linear = dynamic_cast<const drawing::LinearGradientBrush*>(brush)) {
        // The gradient runs through the rectangle's centre at the brush's angle, over the rectangle's
        // extent in that direction.
        const auto& r = linear->rectangle();
        double a = linear->angle() * M_PI / 180, dx = std::cos(a), dy = std::sin(a);
        // Half the rectangle's extent along the direction. A 200 by 100 rectangle at the origin,
        // at 90 degrees, gives 50, so the line runs from (100, 0) to (100, 100). The absolute
        // values keep the length positive, while dx and dy still carry the direction: 180 degrees
        // runs right to left.
        double half = (std::abs(r.width * dx) + std::abs(r.height * dy)) / 2;
        double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
        paint.kind = render::Paint::Kind::Linear;
        paint.x0 = cx - dx * half;
        paint.y0 = cy - dy * half;
        paint.x1 = cx + dx * half;
        paint.y1 = cy + dy * half;
        // Null entries are skipped. The stops must be complete before blend runs, as it takes its
        // two colours from the ends of this list.
        for (const auto& stop : linear->colors())
            if (stop)
                paint.stops.push_back({stop->position(), colour(stop->color_value())});
        blend(*linear, paint.stops);
        // A gradient runs along one line, so each tiling mode repeats it along that line.
        paint.extend = linear->spread() == drawing::Spread::Clamp  ? render::Paint::Extend::Pad
                       : linear->spread() == drawing::Spread::Tile ? render::Paint::Extend::Repeat
                                                                   : render::Paint::Extend::Reflect;
        return paint;
    }
    if (const auto* texture = dynamic_cast<const drawing::TextureBrush*>(brush)) {
        paint.kind = render::Paint::Kind::Image;
        paint.image = texture->image();
        paint.opacity = texture->opacity();
        // Clamp means None here, where a gradient gets Pad. The paint has a single extend mode for
        // both axes, so a flip on X or Y alone has no equivalent and throws.
        switch (texture->spread()) {
        case drawing::Spread::Clamp:
            paint.extend = render::Paint::Extend::None;
            break;
        case drawing::Spread::Tile:
            paint.extend = render::Paint::Extend::Repeat;
            break;
        case drawing::Spread::TileFlipXY:
            paint.extend = render::Paint::Extend::Reflect;
            break;
        default:
            throw NotSupported("A texture flipped on one axis only can't be drawn; use SpreadMode.TILE, "
                               "TILE_FLIP_XY or CLAMP.");
        }
        return paint;
    }
    // Reached by a transformable brush that is neither a linear gradient nor a texture.
    throw NotSupported("This kind of brush can't be painted with.");
}

// Null, or an object that is not a Matrix, gives a default Affine.
render::Affine context_matrix(const Object* matrix) {
    const auto* m = dynamic_cast<const drawing::Matrix*>(matrix);
    if (m == nullptr)
        return {};
    const auto& e = m->elements();
    return {e[0], e[1], e[2], e[3], e[4], e[5]};
}

// Builds a new Matrix from the elements; null or an object of another type gives null, not a
// default matrix.
std::shared_ptr<Object> copy_matrix(const std::shared_ptr<Object>& matrix) {
    const auto* m = dynamic_cast<const drawing::Matrix*>(matrix.get());
    return m == nullptr ? nullptr : std::make_shared<drawing::Matrix>(m->elements());
}

} // namespace pexalo::standin::rendering
