// The absolute length units of CSS, at 96 px to the inch.
#pragma once

#include "standin/css/tokenizer.h"

#include <optional>
#include <string_view>
#include <utility>

namespace pexalo::standin::css {

// Pixels per unit (px, in, cm, mm, q, pt, pc); null for any other unit.
inline std::optional<double> px_per_unit(std::string_view unit) {
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"px", 1},         {"in", 96},        {"cm", 96 / 2.54}, {"mm", 96 / 25.4},
        {"q", 96 / 101.6}, {"pt", 96.0 / 72}, {"pc", 16}};
    for (const auto& [name, factor] : kUnits)
        if (iequals(unit, name))
            return factor;
    return std::nullopt;
}

} // namespace pexalo::standin::css
