// Path data rewriting: coordinates rounded on a fixed grid (so that relative steps add up exactly to the
// absolute positions), each segment written absolute or relative, whichever is shorter, with repeated
// command letters and needless separators dropped.
#include "standin/toolkit/path_data.h"
#include "standin/svg/values.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace pexalo::standin::toolkit {

namespace {

struct Pt {
    double x = 0, y = 0;
};

// A segment with absolute coordinates: its upper-case letter and its parameters in path order.
struct Seg {
    char cmd;
    std::vector<double> v; // points as x, y pairs; for arcs rx, ry, angle, large, sweep, x, y
};

// A parsed number as the decimal it was read from: the shortest one that reads back as the same float,
// so that the digits kept are those written rather than the float's binary tail (20.987654, not
// 20.98765373).
double decimal(float v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    double d = v;
    if (ec == std::errc())
        std::from_chars(text, end, d);
    return d;
}

std::vector<Seg> absolute(const std::vector<svg::PathSeg>& parsed) {
    std::vector<Seg> out;
    Pt cur, start;
    for (svg::PathSeg f : parsed) {
        struct {
            double x, y, x1, y1, x2, y2, r1, r2, angle;
            bool large_arc, sweep;
            std::uint16_t type;
        } s{decimal(f.x),  decimal(f.y),  decimal(f.x1),    decimal(f.y1), decimal(f.x2), decimal(f.y2),
            decimal(f.r1), decimal(f.r2), decimal(f.angle), f.large_arc,   f.sweep,       f.type};
        char letter = svg::path_seg_letter(s.type);
        bool rel = letter >= 'a' && letter <= 'z';
        char cmd = char(rel ? letter - 'a' + 'A' : letter);
        double ox = rel ? cur.x : 0, oy = rel ? cur.y : 0;
        Seg a{cmd, {}};
        switch (cmd) {
        case 'Z':
            cur = start;
            break;
        case 'M':
            a.v = {s.x + ox, s.y + oy};
            cur = start = {a.v[0], a.v[1]};
            break;
        case 'L':
        case 'T':
            a.v = {s.x + ox, s.y + oy};
            cur = {a.v[0], a.v[1]};
            break;
        case 'H':
            a.v = {s.x + ox};
            cur.x = a.v[0];
            break;
        case 'V':
            a.v = {s.y + oy};
            cur.y = a.v[0];
            break;
        case 'C':
            a.v = {s.x1 + ox, s.y1 + oy, s.x2 + ox, s.y2 + oy, s.x + ox, s.y + oy};
            break;
        case 'S':
            a.v = {s.x2 + ox, s.y2 + oy, s.x + ox, s.y + oy};
            break;
        case 'Q':
            a.v = {s.x1 + ox, s.y1 + oy, s.x + ox, s.y + oy};
            break;
        case 'A':
            a.v = {s.r1, s.r2, s.angle, s.large_arc ? 1.0 : 0.0, s.sweep ? 1.0 : 0.0, s.x + ox, s.y + oy};
            break;
        default:
            break;
        }
        if (cmd == 'C' || cmd == 'S' || cmd == 'Q' || cmd == 'A')
            cur = {a.v[a.v.size() - 2], a.v[a.v.size() - 1]};
        out.push_back(std::move(a));
    }
    return out;
}

// Applies a matrix; H and V become L. Arcs need a similarity that keeps orientation (the caller checks
// that).
void transform(std::vector<Seg>& segs, const double* m) {
    auto apply = [m](double& x, double& y) {
        double nx = m[0] * x + m[2] * y + m[4], ny = m[1] * x + m[3] * y + m[5];
        x = nx, y = ny;
    };
    double det = m[0] * m[3] - m[1] * m[2];
    double scale = std::sqrt(std::fabs(det));
    double rotation = std::atan2(m[1], m[0]) * 180 / std::numbers::pi;
    Pt cur, start;
    for (Seg& s : segs) {
        Pt before = cur;
        switch (s.cmd) {
        case 'Z':
            cur = start;
            continue;
        case 'H':
            s = Seg{'L', {s.v[0], before.y}};
            break;
        case 'V':
            s = Seg{'L', {before.x, s.v[0]}};
            break;
        default:
            break;
        }
        if (s.cmd == 'A') {
            cur = {s.v[5], s.v[6]};
            s.v[0] *= scale, s.v[1] *= scale;
            s.v[2] += rotation;
            apply(s.v[5], s.v[6]);
        } else {
            cur = {s.v[s.v.size() - 2], s.v[s.v.size() - 1]};
            for (std::size_t i = 0; i + 1 < s.v.size(); i += 2)
                apply(s.v[i], s.v[i + 1]);
        }
        if (s.cmd == 'M')
            start = cur;
    }
}

Pt cubic_at(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Cubic curves that are circular arcs within the tolerance become arcs. A curve followed by a smooth
// curve keeps its form, since the smooth curve reflects its control point.
void build_arcs(std::vector<Seg>& segs, double tolerance, double threshold) {
    Pt cur, start;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        Seg& s = segs[i];
        Pt before = cur;
        if (s.cmd == 'Z')
            cur = start;
        else if (s.cmd == 'H')
            cur.x = s.v[0];
        else if (s.cmd == 'V')
            cur.y = s.v[0];
        else
            cur = {s.v[s.v.size() - 2], s.v[s.v.size() - 1]};
        if (s.cmd == 'M')
            start = cur;
        if (s.cmd != 'C' || (i + 1 < segs.size() && segs[i + 1].cmd == 'S'))
            continue;
        Pt p0 = before, p1{s.v[0], s.v[1]}, p2{s.v[2], s.v[3]}, p3{s.v[4], s.v[5]};
        Pt mid = cubic_at(p0, p1, p2, p3, 0.5);
        // The circle through the ends and the middle.
        double ax = p0.x, ay = p0.y, bx = mid.x, by = mid.y, cx = p3.x, cy = p3.y;
        double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        double chord = std::hypot(cx - ax, cy - ay);
        if (std::fabs(d) < 1e-12 || chord <= 0)
            continue;
        double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        Pt centre{(a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                  (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d};
        double r = std::hypot(ax - centre.x, ay - centre.y);
        if (!std::isfinite(r) || r > threshold * chord)
            continue;
        bool fits = true;
        for (int k = 1; k < 20 && fits; ++k) {
            Pt q = cubic_at(p0, p1, p2, p3, k / 20.0);
            fits = std::fabs(std::hypot(q.x - centre.x, q.y - centre.y) - r) <= tolerance;
        }
        if (!fits)
            continue;
        double cross = (mid.x - ax) * (cy - by) - (mid.y - ay) * (cx - bx);
        bool sweep = cross > 0;
        // The arc is the large one when the middle lies on the far side of the chord from the centre's
        // side that a small arc would bulge to.
        double side_mid = (cx - ax) * (mid.y - ay) - (cy - ay) * (mid.x - ax);
        double side_centre = (cx - ax) * (centre.y - ay) - (cy - ay) * (centre.x - ax);
        bool large = side_mid * side_centre > 0;
        s = Seg{'A', {r, r, 0, large ? 1.0 : 0.0, sweep ? 1.0 : 0.0, p3.x, p3.y}};
    }
}

class Writer {
public:
    Writer(int precision, bool compact_flags)
        : m_scale(std::pow(10.0, precision)), m_precision(precision), m_flags(compact_flags) {}

    std::string write(const std::vector<Seg>& segs) {
        long long cx = 0, cy = 0, sx = 0, sy = 0;
        for (const Seg& s : segs) {
            if (s.cmd == 'Z') {
                emit("Z", "z", {}, {});
                cx = sx, cy = sy;
                continue;
            }
            std::vector<Token> abs, rel;
            long long nx = cx, ny = cy;
            // A line along an axis is written as a horizontal or vertical one.
            if (s.cmd == 'L' && (q(s.v[0]) == cx || q(s.v[1]) == cy)) {
                bool vertical = q(s.v[0]) == cx;
                write_axis(vertical ? Seg{'V', {s.v[1]}} : Seg{'H', {s.v[0]}}, cx, cy);
                continue;
            }
            auto point = [&](double x, double y) {
                long long qx = q(x), qy = q(y);
                abs.push_back(num(qx)), abs.push_back(num(qy));
                rel.push_back(num(qx - cx)), rel.push_back(num(qy - cy));
                nx = qx, ny = qy;
            };
            switch (s.cmd) {
            case 'H':
            case 'V':
                write_axis(s, cx, cy);
                continue;
            case 'A':
                for (int k = 0; k < 3; ++k) {
                    abs.push_back(num(q(s.v[std::size_t(k)])));
                    rel.push_back(abs.back());
                }
                for (int k = 3; k < 5; ++k) {
                    abs.push_back(flag(s.v[std::size_t(k)] != 0));
                    rel.push_back(abs.back());
                }
                point(s.v[5], s.v[6]);
                break;
            default:
                // Control points are relative to the segment's start, as its end point is.
                for (std::size_t k = 0; k + 1 < s.v.size(); k += 2) {
                    long long qx = q(s.v[k]), qy = q(s.v[k + 1]);
                    abs.push_back(num(qx)), abs.push_back(num(qy));
                    rel.push_back(num(qx - cx)), rel.push_back(num(qy - cy));
                    if (k + 2 >= s.v.size())
                        nx = qx, ny = qy;
                }
                break;
            }
            std::string upper(1, s.cmd), lower(1, char(s.cmd - 'A' + 'a'));
            emit(upper, lower, abs, rel);
            cx = nx, cy = ny;
            if (s.cmd == 'M')
                sx = cx, sy = cy;
        }
        return m_out;
    }

private:
    // A horizontal or vertical line; moves the current point.
    void write_axis(const Seg& s, long long& cx, long long& cy) {
        long long v = q(s.v[0]);
        long long& along = s.cmd == 'H' ? cx : cy;
        std::string upper(1, s.cmd), lower(1, char(s.cmd - 'A' + 'a'));
        emit(upper, lower, {num(v)}, {num(v - along)});
        along = v;
    }

    struct Token {
        std::string text;
        bool is_flag = false;
    };

    long long q(double v) const { return std::llround(v * m_scale); }

    Token num(long long v) const {
        bool negative = v < 0;
        unsigned long long a =
            negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        std::string digits = std::to_string(a);
        std::string text;
        if (m_precision == 0) {
            text = digits;
        } else {
            if (digits.size() <= std::size_t(m_precision))
                digits.insert(0, std::size_t(m_precision) - digits.size() + 1, '0');
            std::string whole = digits.substr(0, digits.size() - std::size_t(m_precision));
            std::string frac = digits.substr(digits.size() - std::size_t(m_precision));
            while (!frac.empty() && frac.back() == '0')
                frac.pop_back();
            if (whole == "0" && !frac.empty())
                whole.clear(); // ".5" for "0.5"
            text = frac.empty() ? whole : whole + "." + frac;
        }
        if (text.empty() || text == "0")
            return {"0"};
        return {negative ? "-" + text : text};
    }

    static Token flag(bool v) { return {v ? "1" : "0", true}; }

    // The text of the numbers after a command letter, each separated only where it must be.
    std::string join(const std::vector<Token>& tokens) const {
        std::string s;
        const Token* previous = nullptr;
        for (const Token& t : tokens) {
            if (previous != nullptr) {
                bool after_flag = previous->is_flag && m_flags;
                bool sign = t.text[0] == '-';
                bool dot =
                    t.text[0] == '.' && !previous->is_flag && previous->text.find('.') != std::string::npos;
                if (!after_flag && !sign && !dot)
                    s += ' ';
            }
            s += t.text;
            previous = &t;
        }
        return s;
    }

    void emit(const std::string& upper, const std::string& lower, const std::vector<Token>& abs,
              const std::vector<Token>& rel) {
        std::string a = join(abs), r = join(rel);
        bool use_rel = r.size() < a.size();
        const std::string& letter = use_rel ? lower : upper;
        const std::string& body = use_rel ? r : a;
        // A repeated letter may be left out, but not after a move, which would then read as a line.
        bool repeat = letter == m_last && letter != "M" && letter != "m" && letter != "Z" && letter != "z";
        if (repeat) {
            bool needs_space = !body.empty() && body[0] != '-' &&
                               !(body[0] == '.' && m_last_number.find('.') != std::string::npos);
            if (needs_space)
                m_out += ' ';
        } else {
            m_out += letter;
        }
        m_out += body;
        m_last = letter;
        const std::vector<Token>& chosen = use_rel ? rel : abs;
        m_last_number = chosen.empty() ? std::string() : chosen.back().text;
    }

    double m_scale;
    int m_precision;
    bool m_flags;
    std::string m_out, m_last, m_last_number;
};

} // namespace

std::string optimize_path_data(const std::string& data, const PathOptimizationOptions& options,
                               const double* matrix) {
    bool complete = false;
    std::vector<svg::PathSeg> parsed = svg::parse_path_data(data, &complete);
    if (!complete)
        return data;
    std::vector<Seg> segs = absolute(parsed);
    if (matrix != nullptr)
        transform(segs, matrix);
    if (options.arc_building_tolerance > 0)
        build_arcs(segs, options.arc_building_tolerance, options.arc_building_threshold);
    // The grid holds coordinates up to 2^53 steps from the origin, where relative steps stay exact;
    // data beyond it is kept as it is written.
    const double limit = 0x1p53 / std::pow(10.0, options.float_precision);
    for (const Seg& seg : segs)
        for (double v : seg.v)
            if (!(std::fabs(v) < limit))
                return data;
    std::string out = Writer(options.float_precision, options.remove_space_after_flags).write(segs);
    return out;
}

} // namespace pexalo::standin::toolkit
