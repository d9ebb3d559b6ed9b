// Path data: the segments of the "d" attribute, read as the SVG grammar has them and written back
// compactly.
#include "standin/svg/text.h"
#include "standin/svg/values.h"

#include <cstring>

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

bool scan_seg(Scanner& s, std::uint16_t type, PathSeg& seg) {
    seg = PathSeg{};
    seg.type = type;
    auto num = [&](float& v, bool first) {
        if (!first)
            s.skip_comma_space();
        return s.number(v);
    };
    switch (type) {
    case kSegClosePath:
        return true;
    case kSegMovetoAbs:
    case kSegMovetoRel:
    case kSegLinetoAbs:
    case kSegLinetoRel:
    case kSegQuadSmoothAbs:
    case kSegQuadSmoothRel:
        return num(seg.x, true) && num(seg.y, false);
    case kSegHorizontalAbs:
    case kSegHorizontalRel:
        return num(seg.x, true);
    case kSegVerticalAbs:
    case kSegVerticalRel:
        return num(seg.y, true);
    case kSegCubicAbs:
    case kSegCubicRel:
        return num(seg.x1, true) && num(seg.y1, false) && num(seg.x2, false) && num(seg.y2, false) &&
               num(seg.x, false) && num(seg.y, false);
    case kSegQuadAbs:
    case kSegQuadRel:
        return num(seg.x1, true) && num(seg.y1, false) && num(seg.x, false) && num(seg.y, false);
    case kSegCubicSmoothAbs:
    case kSegCubicSmoothRel:
        return num(seg.x2, true) && num(seg.y2, false) && num(seg.x, false) && num(seg.y, false);
    case kSegArcAbs:
    case kSegArcRel: {
        if (!num(seg.r1, true) || !num(seg.r2, false) || !num(seg.angle, false))
            return false;
        s.skip_comma_space();
        if (!s.flag(seg.large_arc))
            return false;
        s.skip_comma_space();
        if (!s.flag(seg.sweep))
            return false;
        return num(seg.x, false) && num(seg.y, false);
    }
    }
    return false;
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
    auto n = [&](float v) {
        out += ' ';
        append_number(out, v);
    };
    switch (seg.type) {
    case kSegClosePath:
        break;
    case kSegMovetoAbs:
    case kSegMovetoRel:
    case kSegLinetoAbs:
    case kSegLinetoRel:
    case kSegQuadSmoothAbs:
    case kSegQuadSmoothRel:
        n(seg.x), n(seg.y);
        break;
    case kSegHorizontalAbs:
    case kSegHorizontalRel:
        n(seg.x);
        break;
    case kSegVerticalAbs:
    case kSegVerticalRel:
        n(seg.y);
        break;
    case kSegCubicAbs:
    case kSegCubicRel:
        n(seg.x1), n(seg.y1), n(seg.x2), n(seg.y2), n(seg.x), n(seg.y);
        break;
    case kSegQuadAbs:
    case kSegQuadRel:
        n(seg.x1), n(seg.y1), n(seg.x), n(seg.y);
        break;
    case kSegCubicSmoothAbs:
    case kSegCubicSmoothRel:
        n(seg.x2), n(seg.y2), n(seg.x), n(seg.y);
        break;
    case kSegArcAbs:
    case kSegArcRel:
        n(seg.r1), n(seg.r2), n(seg.angle);
        out += seg.large_arc ? " 1" : " 0";
        out += seg.sweep ? " 1" : " 0";
        n(seg.x), n(seg.y);
        break;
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
