// Path data: the segments of the "d" attribute, read as the SVG grammar has them and written back
// compactly.
#include "standin/svg/text.h"
#include "standin/svg/values.h"

#include <cstring>
#include <span>

namespace pexalo::standin::svg {

namespace {

// The command letter of each segment type, in type order.
constexpr char kSegLetters[] = "?zMmLlCcQqAaHhVvSsTt";

// The segment type of a command letter; -1 for any other character.
int seg_type_of(char letter) {
    if (letter == 'Z')
        return kSegClosePath;
    const char* at = letter != '\0' && letter != '?' ? std::strchr(kSegLetters, letter) : nullptr;
    return at != nullptr ? static_cast<int>(at - kSegLetters) : -1;
}

// The numbers of each segment kind, in the order the grammar writes them; an arc's two flags stand
// between its first three numbers and the end point.
using Field = float PathSeg::*;
constexpr std::size_t kArcFlagsAt = 3;

std::span<const Field> seg_fields(std::uint16_t type) {
    static constexpr Field kPoint[] = {&PathSeg::x, &PathSeg::y};
    static constexpr Field kHorizontal[] = {&PathSeg::x};
    static constexpr Field kVertical[] = {&PathSeg::y};
    static constexpr Field kCubic[] = {&PathSeg::x1, &PathSeg::y1, &PathSeg::x2,
                                       &PathSeg::y2, &PathSeg::x,  &PathSeg::y};
    static constexpr Field kQuad[] = {&PathSeg::x1, &PathSeg::y1, &PathSeg::x, &PathSeg::y};
    static constexpr Field kCubicSmooth[] = {&PathSeg::x2, &PathSeg::y2, &PathSeg::x, &PathSeg::y};
    static constexpr Field kArc[] = {&PathSeg::r1, &PathSeg::r2, &PathSeg::angle, &PathSeg::x, &PathSeg::y};
    switch (type) {
    case kSegMovetoAbs:
    case kSegMovetoRel:
    case kSegLinetoAbs:
    case kSegLinetoRel:
    case kSegQuadSmoothAbs:
    case kSegQuadSmoothRel:
        return kPoint;
    case kSegHorizontalAbs:
    case kSegHorizontalRel:
        return kHorizontal;
    case kSegVerticalAbs:
    case kSegVerticalRel:
        return kVertical;
    case kSegCubicAbs:
    case kSegCubicRel:
        return kCubic;
    case kSegQuadAbs:
    case kSegQuadRel:
        return kQuad;
    case kSegCubicSmoothAbs:
    case kSegCubicSmoothRel:
        return kCubicSmooth;
    case kSegArcAbs:
    case kSegArcRel:
        return kArc;
    }
    return {}; // close path
}

bool is_arc(std::uint16_t type) {
    return type == kSegArcAbs || type == kSegArcRel;
}

bool scan_seg(Scanner& s, std::uint16_t type, PathSeg& seg) {
    if (type == kSegUnknown || type > kSegQuadSmoothRel)
        return false;
    seg = PathSeg{};
    seg.type = type;
    std::span<const Field> fields = seg_fields(type);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            s.skip_comma_space();
        if (i == kArcFlagsAt && is_arc(type)) {
            if (!s.flag(seg.large_arc))
                return false;
            s.skip_comma_space();
            if (!s.flag(seg.sweep))
                return false;
            s.skip_comma_space();
        }
        if (!s.number(seg.*fields[i]))
            return false;
    }
    return true;
}

bool starts_number(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
}

} // namespace

char path_seg_letter(std::uint16_t type) {
    return type <= kSegQuadSmoothRel ? kSegLetters[type] : '?';
}

std::vector<PathSeg> parse_path_data(std::string_view text, bool* complete) {
    std::vector<PathSeg> out;
    Scanner s(text);
    s.skip_space();
    int current = -1;
    bool ok = true;
    while (!s.at_end()) {
        int type = seg_type_of(s.peek());
        if (type >= 0) {
            s.take(s.peek());
            s.skip_space();
        } else if (current >= 0 && current != kSegClosePath && starts_number(s.peek())) {
            type = current; // a repeated command
        } else {
            ok = false;
            break;
        }
        if (out.empty() && type != kSegMovetoAbs && type != kSegMovetoRel) {
            ok = false;
            break;
        }
        PathSeg seg;
        if (!scan_seg(s, static_cast<std::uint16_t>(type), seg)) {
            ok = false;
            break;
        }
        out.push_back(seg);
        // After a moveto, further coordinate pairs are linetos of the same kind.
        current = type == kSegMovetoAbs ? kSegLinetoAbs : type == kSegMovetoRel ? kSegLinetoRel : type;
        bool comma = s.skip_comma_space();
        if (comma && (s.at_end() || !starts_number(s.peek()))) {
            ok = false;
            break;
        }
    }
    if (complete)
        *complete = ok;
    return out;
}

std::vector<PathSeg> parse_path_data_strict(std::string_view text) {
    bool complete = false;
    std::vector<PathSeg> segs = parse_path_data(text, &complete);
    if (!complete)
        syntax_error("path data", text);
    return segs;
}

void append_path_seg(std::string& out, const PathSeg& seg) {
    out += path_seg_letter(seg.type);
    std::span<const Field> fields = seg_fields(seg.type);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i == kArcFlagsAt && is_arc(seg.type)) {
            out += seg.large_arc ? " 1" : " 0";
            out += seg.sweep ? " 1" : " 0";
        }
        out += ' ';
        append_number(out, seg.*fields[i]);
    }
}

std::string format_path_data(const std::vector<PathSeg>& segs) {
    std::string out;
    for (const PathSeg& seg : segs) {
        if (!out.empty())
            out += ' ';
        append_path_seg(out, seg);
    }
    return out;
}

} // namespace pexalo::standin::svg
