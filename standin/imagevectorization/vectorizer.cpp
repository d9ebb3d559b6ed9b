/*
 * Turns a raster image into an SVG document by tracing areas of colour with potrace.
 * vectorize_image scales the image down, settles each pixel's colour and opacity once in a
 * Picture, then calls attempt in rounds with coarser settings and fewer colours until the node and
 * byte limits are met. An attempt fills a Bitmap for each layer, traces it to path data and has
 * document wrap the layers as markup. Colour layers overlap, each also covering the pixels of the
 * later ones, so they must be written in the order they were built. The remaining functions read
 * encoded bytes from a stream and decode them ahead of the same process.
 */
#include "standin/imagevectorization/vectorizer.h"

#include "standin/drawing/color_text.h"
#include "standin/drawing/raster.h"
#include "standin/interop/streams.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/numeric.h"
#include "standin_types/svg.imagevectorization.h"

#include <potracelib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace pexalo::standin::vectorize {

const TypeInfo& StencilConfiguration::type() const {
    return api::pexalo_ti_78E026A2_StencilConfiguration();
}

const TypeInfo& VectorizerConfiguration::type() const {
    return api::pexalo_ti_80B2CD02_ImageVectorizerConfiguration();
}

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Packs a colour into one integer, so {255, 128, 0} becomes 0xFF8000. Different colours get
// different keys, and attempt relies on being able to shift the channels back out.
std::uint32_t key_of(const Rgb& c) {
    return std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
}

// The picture to trace: opaque pixels with their colour, the rest left out.
struct Picture {
    // Pixels are stored row by row: pixel (x, y) is at y * width + x in both vectors, which have
    // equal length. A pixel that is not opaque still has a colour, but it must not be used.
    int width = 0, height = 0;
    std::vector<Rgb> color;
    std::vector<bool> opaque;
};

// Box-filters the image down so that its longer side is at most `limit`.
RasterImage scaled(const RasterImage& in, int limit) {
    int longer = std::max(in.width, in.height);
    if (longer <= limit)
        return in;
    // With a limit of 1000, a 4000 x 1000 image gives a factor of 0.25 and a result of 1000 x 250.
    // The lower bound of 1 below keeps a 5000 x 1 image from losing its only row to rounding.
    double f = double(limit) / longer;
    RasterImage out;
    out.width = std::max(1, int(std::lround(in.width * f)));
    out.height = std::max(1, int(std::lround(in.height * f)));
    out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        // The source rows that fall into output row y, end excluded. Five rows shrunk to two split
        // into 0-1 and 2-4, without gap or overlap. Taking at least one row keeps the box from
        // being empty.
        int y0 = y * in.height / out.height, y1 = std::max(y0 + 1, (y + 1) * in.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            int x0 = x * in.width / out.width, x1 = std::max(x0 + 1, (x + 1) * in.width / out.width);
            double sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = &in.rgba[(std::size_t(sy) * in.width + sx) * 4];
                    double a = p[3] / 255.0; // colours are averaged premultiplied, so clear pixels add none
                    sum[0] += p[0] * a, sum[1] += p[1] * a, sum[2] += p[2] * a, sum[3] += a;
                }
            std::uint8_t* q = &out.rgba[(std::size_t(y) * out.width + x) * 4];
            // n counts the box's pixels, clear ones too, and serves for alpha; colour is divided
            // by the summed alpha instead. A solid red of 200 beside a clear pixel therefore stays
            // 200, with alpha 128. A wholly clear box becomes black with alpha 0 rather than
            // dividing by zero.
            double n = double(x1 - x0) * (y1 - y0);
            for (int c = 0; c < 3; ++c)
                q[c] = sum[3] > 0 ? std::uint8_t(std::lround(sum[c] / sum[3])) : 0;
            q[3] = std::uint8_t(std::lround(sum[3] / n * 255));
        }
    }
    return out;
}

Picture picture_of(const RasterImage& image, const drawing::Color* background) {
    Picture p;
    p.width = image.width;
    p.height = image.height;
    std::size_t n = std::size_t(p.width) * p.height;
    p.color.resize(n);
    p.opaque.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* px = &image.rgba[i * 4];
        if (background != nullptr) {
            // Each pixel as it shows over the background. Over an opaque one every pixel is opaque; over
            // one that lets through, the clear pixels are left to the background's own rectangle, and a
            // clear background is none.
            const auto& bg = background->rgba();
            // Usual "over" blending: the background shows through the part the pixel leaves free.
            // A pixel of alpha 0.2 over a background of alpha 0.5 gives under 0.4 and shown 0.6,
            // so a channel of 255 over 0 comes out as 85.
            double a = px[3] / 255.0, under = bg.a * (1 - a), shown = a + under;
            // The pixel's channels run from 0 to 255 and the background's from 0 to 1, hence the
            // factor on b alone. When nothing shows at all, the channel is returned as it is,
            // since the division would be by zero.
            auto mix = [&](std::uint8_t c, double b) {
                return shown > 0 ? std::uint8_t(std::lround((c * a + b * 255 * under) / shown)) : c;
            };
            p.color[i] = {mix(px[0], bg.r), mix(px[1], bg.g), mix(px[2], bg.b)};
            p.opaque[i] = bg.a >= 1 || px[3] >= 128;
        } else {
            p.color[i] = {px[0], px[1], px[2]};
            // There is no partial opacity in a traced picture, so half is the dividing line: alpha
            // 127 leaves the pixel out, 128 traces it as solid.
            p.opaque[i] = px[3] >= 128;
        }
    }
    return p;
}

// A distinct colour with the number of opaque pixels that have it. attempt builds these from a
// count, so the number is at least 1 and the means in palette_of never divide by zero.
struct Weighted {
    Rgb color;
    std::uint64_t count;
};

// A palette of at most `k` colours: the colours themselves when there are few enough, else the
// count-weighted means of median-cut boxes.
std::vector<Rgb> palette_of(const std::vector<Weighted>& colors, int k) {
    if (colors.size() <= std::size_t(k)) {
        std::vector<Rgb> out;
        for (const auto& c : colors)
            out.push_back(c.color);
        return out;
    }
    std::vector<std::vector<Weighted>> boxes{colors};
    // Finds the channel in which the box's colours spread furthest and returns that spread. The
    // strict comparison gives ties to the earlier channel, and starting at -1 makes sure a channel
    // is set even when the spread is 0.
    auto range = [](const std::vector<Weighted>& box, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            auto [lo, hi] =
                std::minmax_element(box.begin(), box.end(), [c](const Weighted& a, const Weighted& b) {
                    return a.color[std::size_t(c)] < b.color[std::size_t(c)];
                });
            int r = hi->color[std::size_t(c)] - lo->color[std::size_t(c)];
            if (r > best)
                best = r, channel = c;
        }
        return best;
    };
    // Splits the box with the widest spread until there are k. Boxes of one colour count as spread
    // 0 and are never picked. With distinct colours, and more of them than k, some box can still
    // be split on each round; the break covers input where none can.
    while (boxes.size() < std::size_t(k)) {
        std::size_t pick = boxes.size();
        int widest = 0, channel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int c = 0;
            int r = boxes[i].size() > 1 ? range(boxes[i], c) : 0;
            if (r > widest)
                widest = r, pick = i, channel = c;
        }
        if (pick == boxes.size())
            break;
        // The box is moved out first because emplace_back below may reallocate the vector and
        // would invalidate a reference into it.
        std::vector<Weighted> box = std::move(boxes[pick]);
        std::sort(box.begin(), box.end(), [channel](const Weighted& a, const Weighted& b) {
            return a.color[std::size_t(channel)] < b.color[std::size_t(channel)];
        });
        std::uint64_t total = 0, half = 0;
        for (const auto& w : box)
            total += w.count;
        std::size_t cut = 0;
        // Walks to the colour at which half the pixels are reached, so boxes are split by area and
        // not by number of colours. Counts 1, 1, 6, 2 have half 5: the walk stops at the third
        // colour, and the lower box takes three.
        while (cut + 1 < box.size() && (half += box[cut].count) < total / 2)
            ++cut;
        // Both halves must keep a colour. With counts 1 and 9 the walk ends on the last colour and
        // would take both; the clamp brings the cut back to 1.
        cut = std::clamp<std::size_t>(cut + 1, 1, box.size() - 1);
        boxes[pick] = std::vector<Weighted>(box.begin(), box.begin() + std::ptrdiff_t(cut));
        boxes.emplace_back(box.begin() + std::ptrdiff_t(cut), box.end());
    }
    std::vector<Rgb> out;
    for (const auto& box : boxes) {
        // Each box becomes the mean of its colours weighted by pixels: a channel of 10 on three
        // pixels and 50 on one gives 20, not 30.
        double s[3] = {0, 0, 0}, n = 0;
        for (const auto& w : box)
            for (int c = 0; c < 3; ++c)
                s[c] += double(w.color[std::size_t(c)]) * w.count;
        for (const auto& w : box)
            n += double(w.count);
        out.push_back({std::uint8_t(std::lround(s[0] / n)), std::uint8_t(std::lround(s[1] / n)),
                       std::uint8_t(std::lround(s[2] / n))});
    }
    return out;
}

// Index of the palette colour at the least squared RGB distance, the first one on a tie. An empty
// palette also gives 0, so callers need at least one entry before they index with it. The largest
// distance is 3 * 255 * 255 = 195075, which fits any long.
int nearest(const std::vector<Rgb>& palette, const Rgb& c) {
    int best = 0;
    long best_d = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        long d = 0;
        for (int k = 0; k < 3; ++k) {
            long e = long(palette[i][std::size_t(k)]) - c[std::size_t(k)];
            d += e * e;
        }
        if (d < best_d)
            best_d = d, best = int(i);
    }
    return best;
}

// ---- tracing ----

struct Detail {
    // Potrace's settings: the area of speckles to drop, the corner threshold and the tolerance for
    // joining curves. turdsize counts bits of the bitmap, so in a picture magnified four times a
    // lone pixel is 16 bits and outlives a turdsize of 2.
    int turdsize;
    double alphamax;
    double opttolerance;
};

Detail detail_of(Profile profile, int coarsening) {
    Detail d = profile == Profile::Compact   ? Detail{6, 1.2, 0.6}
               : profile == Profile::Cartoon ? Detail{4, 1.3334, 0.4}
                                             : Detail{2, 1.0, 0.2};
    // Each round doubles both values. Cartoon at coarsening 3 drops speckles up to 4 << 3 = 32
    // bits and joins curves within 0.4 * 8 = 3.2. The corner threshold stays, so the profile keeps
    // its character.
    d.turdsize = d.turdsize << coarsening;
    d.opttolerance *= 1 << coarsening;
    return d;
}

// How many times a picture is magnified for tracing. Potrace takes what is a few pixels across for a
// rounded shape: a 1 x 1 image, a pixel wide line or a dot would come out as a sliver or not at all. A
// picture whose shorter side is small is traced with each pixel a block of `scale` x `scale`, within
// 2048 x 2048 traced pixels, and its coordinates scaled back; larger ones as they are.
int magnification(int width, int height) {
    constexpr int kShortest = 64;
    constexpr double kMostPixels = 2048.0 * 2048.0;
    int shorter = std::min(width, height);
    // Rounded up so the shorter side reaches at least 64: a 10 x 20 picture gets 7 and is traced
    // at 70 x 140. Both sides must be at least 1, which vectorize_image and scaled see to.
    int scale = (kShortest + shorter - 1) / shorter;
    // A long thin picture is held back by the total: 2 x 100000 asks for 32 but has room for 4.
    // Above the total room is 0, and the clamp raises it to 1, which means no magnification.
    int room = int(std::sqrt(kMostPixels / (double(width) * height)));
    return std::clamp(std::min(scale, room), 1, kShortest);
}

// A bitmap of a picture's pixels, each `scale` x `scale` bits.
class Bitmap {
public:
    // Rows are rounded up to whole words: 70 bits in 64-bit words take two. m_dy is declared
    // before m_words and has to stay so, because members are initialised in that order and the
    // size depends on it.
    Bitmap(int w, int h, int scale)
        : m_scale(scale), m_dy((w * scale + kBits - 1) / kBits),
          m_words(std::size_t(m_dy) * std::size_t(h) * std::size_t(scale), 0) {
        m_bm.w = w * scale;
        m_bm.h = h * scale;
        m_bm.dy = m_dy;
        // Potrace reads the bits through this pointer into m_words, so the Bitmap has to stay
        // alive while it is traced, and is passed by reference rather than copied.
        m_bm.map = m_words.data();
    }
    // Sets the whole block for one pixel: x = 3 at scale 7 covers columns 21 to 27. The leftmost
    // column is a word's highest bit, as potrace expects. Picture row y goes in at row y and its
    // outline comes back with the same y, so no flip is needed later.
    void set(int x, int y) {
        for (int by = y * m_scale; by < (y + 1) * m_scale; ++by)
            for (int bx = x * m_scale; bx < (x + 1) * m_scale; ++bx)
                m_words[std::size_t(by) * std::size_t(m_dy) + std::size_t(bx / kBits)] |=
                    kTop >> (bx % kBits);
    }
    const potrace_bitmap_t* get() const { return &m_bm; }
    // The size of a picture's pixel in the bitmap's.
    int scale() const { return m_scale; }

private:
    static constexpr int kBits = int(sizeof(potrace_word) * 8);
    static constexpr potrace_word kTop = potrace_word(1) << (kBits - 1);
    int m_scale;
    int m_dy;
    std::vector<potrace_word> m_words;
    potrace_bitmap_t m_bm{};
};

struct Outline {
    std::string data;
    std::size_t nodes = 0;
};

// The polygon with a point at least every pixel along its edges: a trace as smoothers expect it, where
// neighbouring points are near each other.
Trace densified(const Trace& polygon) {
    Trace out;
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[i + 1];
        // An edge of length 2.5 gets three steps, at 0, 0.83 and 1.67. The end point is left to
        // the next edge so that corners are not doubled, and the last one is added after the loop.
        // A zero-length edge still counts one step, which avoids dividing by zero.
        int steps = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y))));
        for (int k = 0; k < steps; ++k)
            out.push_back(
                {a.x + (b.x - a.x) * float(k) / float(steps), a.y + (b.y - a.y) * float(k) / float(steps)});
    }
    out.push_back(polygon.back());
    return out;
}

// A point of the bitmap in the picture's pixels.
std::string pt(const potrace_dpoint_t& p, double unit) {
    return drawing::format_number(p.x * unit, 2) + " " + drawing::format_number(p.y * unit, 2);
}

// The outlines of the set pixels, as path data: potrace's curves, or its polygons through `builder`.
Outline trace(const Bitmap& bitmap, const Detail& detail, const PathBuilder* builder) {
    const double unit = 1.0 / bitmap.scale();
    auto pt = [unit](const potrace_dpoint_t& p) { return vectorize::pt(p, unit); };
    // Frees the parameters on every way out, including the exceptions below. State does the same
    // for the result and, being declared later, is freed first.
    struct Params {
        potrace_param_t* p = potrace_param_default();
        ~Params() { potrace_param_free(p); }
    } params;
    if (params.p == nullptr)
        throw InvalidOperation("The tracer could not start.");
    params.p->turdsize = detail.turdsize;
    // A builder wants the plain polygon, so a threshold of 0 makes each segment a corner, and
    // joining of curves is turned off because it would have nothing left to work on.
    params.p->alphamax = builder != nullptr ? 0.0 : detail.alphamax;
    params.p->opticurve = builder != nullptr ? 0 : 1;
    params.p->opttolerance = detail.opttolerance;
    struct State {
        potrace_state_t* s;
        ~State() {
            if (s != nullptr)
                potrace_state_free(s);
        }
    } state{potrace_trace(params.p, bitmap.get())};
    if (state.s == nullptr || state.s->status != POTRACE_STATUS_OK)
        throw InvalidOperation("The tracer failed on the image.");
    Outline out;
    // Holes are paths of their own in this list, running opposite to the outer outlines. Joined
    // into one path element, they stay open under SVG's default nonzero fill rule.
    for (const potrace_path_t* path = state.s->plist; path != nullptr; path = path->next) {
        const potrace_curve_t& c = path->curve;
        if (c.n == 0)
            continue;
        if (builder != nullptr) {
            // Without curve optimisation every segment is a corner: its vertex is the polygon's.
            Trace points;
            for (int i = 0; i < c.n; ++i) {
                const potrace_dpoint_t& v = c.tag[i] == POTRACE_CORNER ? c.c[i][1] : c.c[i][2];
                points.push_back({float(v.x * unit), float(v.y * unit)});
            }
            // Repeating the first point marks the trace as closed for the builder, and gives
            // densified the last edge to fill.
            points.push_back(points.front());
            std::string d = builder->build(densified(points));
            // The builder returns only text, so its nodes are estimated as half the spaces. "M 0 0
            // L 4 0 L 4 4 Z" has nine and counts as 4; control points of curves count as well.
            out.nodes += std::size_t(std::count(d.begin(), d.end(), ' ')) / 2;
            out.data += (out.data.empty() ? "" : " ") + d;
            continue;
        }
        // A potrace curve is a ring: each segment starts where the one before it ended, so the
        // path begins at the end point of the last segment.
        std::string d = "M " + pt(c.c[c.n - 1][2]);
        for (int i = 0; i < c.n; ++i) {
            // A corner uses only its vertex and end point; its first slot holds nothing to draw.
            if (c.tag[i] == POTRACE_CORNER)
                d += " L " + pt(c.c[i][1]) + " L " + pt(c.c[i][2]);
            else
                d += " C " + pt(c.c[i][0]) + " " + pt(c.c[i][1]) + " " + pt(c.c[i][2]);
        }
        out.nodes += std::size_t(c.n);
        out.data += (out.data.empty() ? "" : " ") + d + " Z";
    }
    return out;
}

struct Layer {
    Rgb color;
    Outline outline;
};

std::string hex(const Rgb& c) {
    drawing::Rgba rgba{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1};
    return drawing::rgb_hex(rgba);
}

std::string document(int width, int height, int traced_w, int traced_h, const std::vector<Layer>& layers,
                     const VectorizerConfiguration& config) {
    // The size is that of the full image while the viewBox is that of the traced picture. Paths
    // can thus stay in traced pixels: 4000 x 1000 traced at 1000 x 250 is enlarged four times by
    // the viewer.
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(traced_w) +
                    " " + std::to_string(traced_h) + "\"";
    // A picture traced smaller has whole pixels, whose sides need not keep the image's proportions
    // exactly: it is stretched to cover the image rather than centred in it.
    if (double(traced_w) * height != double(traced_h) * width)
        s += " preserveAspectRatio=\"none\"";
    s += ">";
    // The rectangle must come before the paths, since SVG paints in document order. It carries the
    // background's own alpha, while the paths are solid.
    if (config.background_color && config.background_color->rgba().a > 0) {
        const auto& bg = config.background_color->rgba();
        s += "<rect width=\"100%\" height=\"100%\" fill=\"" + drawing::rgb_hex(bg) + "\"";
        if (bg.a < 1)
            s += " fill-opacity=\"" + drawing::format_number(bg.a, 3) + "\"";
        s += "/>";
    }
    // A layer can end up without data, for example when all its areas were small enough to be
    // dropped as speckles.
    for (const Layer& layer : layers) {
        if (layer.outline.data.empty())
            continue;
        s += "<path fill=\"" + hex(layer.color) + "\"";
        if (config.line_width > 0)
            s += " stroke=\"" + hex(layer.color) + "\" stroke-width=\"" +
                 drawing::format_number(config.line_width, 3) + "\" stroke-linejoin=\"round\"";
        s += " d=\"" + layer.outline.data + "\"/>";
    }
    return s + "</svg>";
}

struct Attempt {
    std::string markup;
    std::size_t nodes = 0;
};

// Makes the whole document once at one level of coarsening, without judging it against any limit.
// In mono mode colors plays no part, so later rounds differ only in Detail.
Attempt attempt(const Picture& pic, int colors, int coarsening, bool mono, const Rgb& mono_color,
                const VectorizerConfiguration& config, int width, int height) {
    Detail detail = detail_of(config.profile, coarsening);
    std::vector<Layer> layers;
    std::size_t n = pic.color.size();
    if (mono) {
        // One colour: the opaque pixels darker than mid grey, or all of them when they are of one colour.
        bool uniform = true;
        const Rgb* first = nullptr;
        // Stops at the first opaque pixel that differs. Without this test a picture all in one
        // light colour would fall above the luminance limit and come out blank.
        for (std::size_t i = 0; i < n && uniform; ++i)
            if (pic.opaque[i]) {
                if (first == nullptr)
                    first = &pic.color[i];
                else if (pic.color[i] != *first)
                    uniform = false;
            }
        Bitmap bm(pic.width, pic.height, magnification(pic.width, pic.height));
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                std::size_t i = std::size_t(y) * pic.width + x;
                const Rgb& c = pic.color[i];
                // Weighted for the eye's sensitivity: pure red gives about 54 and is drawn, pure
                // green about 182 and is left out.
                double luminance = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
                if (pic.opaque[i] && (uniform || luminance < 128))
                    bm.set(x, y);
            }
        layers.push_back({mono_color, trace(bm, detail, config.path_builder.get())});
    } else {
        std::unordered_map<std::uint32_t, std::uint64_t> counts;
        for (std::size_t i = 0; i < n; ++i)
            if (pic.opaque[i])
                ++counts[key_of(pic.color[i])];
        std::vector<Weighted> weighted;
        for (auto [key, count] : counts)
            weighted.push_back({{std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)}, count});
        // An unordered_map has no fixed order. Sorting by key makes the palette, and with it the
        // markup, the same from run to run.
        std::sort(weighted.begin(), weighted.end(),
                  [](const Weighted& a, const Weighted& b) { return key_of(a.color) < key_of(b.color); });
        std::vector<Rgb> palette = palette_of(weighted, colors);
        // Each pixel's palette entry, then the entries ranked by area, largest first.
        std::unordered_map<std::uint32_t, int> index;
        std::vector<int> entry(n, -1);
        std::vector<std::uint64_t> area(palette.size(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (!pic.opaque[i])
                continue;
            // The nearest entry is worked out once per distinct colour and reused for its other
            // pixels. The 0 is only a placeholder, replaced at once when the key is new.
            auto [it, added] = index.try_emplace(key_of(pic.color[i]), 0);
            if (added)
                it->second = nearest(palette, pic.color[i]);
            entry[i] = it->second;
            ++area[std::size_t(it->second)];
        }
        std::vector<int> order(palette.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return area[std::size_t(a)] > area[std::size_t(b)]; });
        // The inverse of order: with order {2, 0, 1}, entry 2 has rank 0, entry 0 rank 1 and entry
        // 1 rank 2.
        std::vector<int> rank(palette.size());
        for (std::size_t r = 0; r < order.size(); ++r)
            rank[std::size_t(order[r])] = int(r);
        for (std::size_t r = 0; r < order.size(); ++r) {
            // A mean colour may turn out to be nearest to no pixel, and then needs no layer.
            if (area[std::size_t(order[r])] == 0)
                continue;
            Bitmap bm(pic.width, pic.height, magnification(pic.width, pic.height));
            for (int y = 0; y < pic.height; ++y)
                for (int x = 0; x < pic.width; ++x) {
                    int e = entry[std::size_t(y) * pic.width + x];
                    // Each layer includes the pixels of all smaller ones, so smoothed edges meet
                    // colour underneath instead of a gap. Areas of 50, 30 and 20 pixels give
                    // bitmaps of 100, 50 and 20.
                    if (e >= 0 && rank[std::size_t(e)] >= int(r))
                        bm.set(x, y);
                }
            layers.push_back({palette[std::size_t(order[r])], trace(bm, detail, config.path_builder.get())});
        }
    }
    Attempt a;
    for (const Layer& l : layers)
        a.nodes += l.outline.nodes;
    a.markup = document(width, height, pic.width, pic.height, layers, config);
    return a;
}

} // namespace

// Returns the first, and so the finest, round that fits both limits, and throws when even the
// coarsest does not.
std::string vectorize_image(const RasterImage& image, const VectorizerConfiguration& config) {
    if (image.width <= 0 || image.height <= 0)
        throw ArgumentError("The image has no pixels.");
    RasterImage small = scaled(image, config.image_size_limit);
    Picture pic = picture_of(small, config.background_color.get());
    StencilKind stencil = config.stencil ? config.stencil->kind : StencilKind::None;
    bool mono = stencil == StencilKind::MonoColor;
    if (stencil == StencilKind::Auto) {
        std::unordered_map<std::uint32_t, int> seen;
        // Two colours or fewer count as mono, so the scan can stop as soon as a third turns up. A
        // picture with no opaque pixels is mono too.
        for (std::size_t i = 0; i < pic.color.size() && seen.size() <= 2; ++i)
            if (pic.opaque[i])
                seen[key_of(pic.color[i])] = 1;
        mono = seen.size() <= 2;
    }
    Rgb mono_color{0, 0, 0};
    if (config.stencil && config.stencil->color) {
        const auto& c = config.stencil->color->rgba();
        mono_color = {drawing::to_byte(c.r), drawing::to_byte(c.g), drawing::to_byte(c.b)};
    }
    int colors = config.profile == Profile::Compact ? std::min(config.colors_limit, 8) : config.colors_limit;
    // Measured on the full image, not the scaled one: 2000 x 1500 is 3 megapixels, and 500 nodes
    // per megapixel allow 1500.
    double megapixels = double(image.width) * image.height / 1e6;
    std::size_t node_limit = std::numeric_limits<std::size_t>::max();
    if (config.max_nodes > 0)
        node_limit = std::size_t(config.max_nodes);
    // The stricter of the two node limits wins. A tiny image is still allowed one node, and a
    // product too large for size_t leaves the limit as it was.
    if (config.max_nodes_per_megapixel > 0)
        node_limit = std::min(
            node_limit, to_integer<std::size_t>(std::max(1.0, config.max_nodes_per_megapixel * megapixels))
                            .value_or(node_limit));
    std::size_t byte_limit = config.max_output_bytes > 0 ? std::size_t(config.max_output_bytes)
                                                         : std::numeric_limits<std::size_t>::max();
    Attempt last;
    // Six rounds at most. Colours halve each time but never go below one: 64 runs through 32, 16,
    // 8 and 4 to 2.
    for (int coarsening = 0; coarsening < 6; ++coarsening) {
        last = attempt(pic, colors, coarsening, mono, mono_color, config, image.width, image.height);
        if (last.nodes <= node_limit && last.markup.size() <= byte_limit)
            return last.markup;
        colors = std::max(1, colors / 2);
    }
    // When both limits are exceeded, the nodes are the ones reported. The figures are those of the
    // last round.
    if (last.nodes > node_limit)
        throw InvalidOperation("The vectorised image needs " + std::to_string(last.nodes) +
                               " path nodes even at its coarsest, more than the limit of " +
                               std::to_string(node_limit) + ".");
    throw InvalidOperation("The vectorised image takes " + std::to_string(last.markup.size()) +
                           " bytes even at its coarsest, more than the limit of " +
                           std::to_string(byte_limit) + ".");
}

const TypeInfo& ImageVectorizer::type() const {
    return api::pexalo_ti_68C1E25F_ImageVectorizer();
}

std::string vectorize_data(const std::vector<std::uint8_t>& data, const VectorizerConfiguration& config) {
    return vectorize_image(drawing::decode_raster(data), config);
}

std::vector<std::uint8_t> read_image_stream(interop::Stream& stream) {
    if (!stream.can_read())
        throw ArgumentError("The stream can't be read. (Parameter 'imageStream')");
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    // Encoded images beyond 1 GiB are refused rather than read into memory.
    constexpr std::size_t kLimit = std::size_t(1) << 30;
    // A short read is not the end; only a count of zero or less is. The size is checked after each
    // chunk, so at most one buffer beyond the limit is ever held.
    while (true) {
        std::int32_t n = stream.read(buffer, sizeof buffer);
        if (n <= 0)
            return data;
        data.insert(data.end(), buffer, buffer + n);
        if (data.size() > kLimit)
            throw ArgumentError("The image stream holds more than 1 GiB. (Parameter 'imageStream')");
    }
}

} // namespace pexalo::standin::vectorize
