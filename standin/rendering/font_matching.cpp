// The font matcher and its properties, over the font-matching engine.
#include "standin/rendering/font_matching.h"

#include "standin/config/configuration.h"
#include "standin/engines/fontmatch/fontmatch_engine.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/local_files.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin_types/svg.rendering.fonts.h"

#include <cmath>
#include <sstream>

namespace pexalo::standin::rendering {

namespace {

// The comparison is exact and case-sensitive; any other text, an empty one included, counts as
// upright.
fonts::Slant slant_of(const std::string& style) {
    if (style == "italic")
        return fonts::Slant::Italic;
    if (style == "oblique")
        return fonts::Slant::Oblique;
    return fonts::Slant::Normal;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::string bytes = read_local_file(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

const TypeInfo& FontMatchingProperties::type() const {
    return api::pexalo_ti_F77418CE_FontMatchingProperties();
}

const TypeInfo& FontMatcher::type() const {
    return api::pexalo_ti_F1BC2DE9_FontMatcher();
}

std::shared_ptr<drawing::TrueTypeFont> FontMatcher::match(const FontMatchingProperties* properties,
                                                          std::int32_t code_point) const {
    // Checked before the cast to char32_t below, which would turn a negative code into a large
    // positive one.
    if (code_point < 0 || code_point > 0x10FFFF)
        throw ArgumentOutOfRange("A character code is from 0 to 0x10FFFF. (Parameter 'charCode')");
    // Declared outside the conditional so that it outlives the reference, which binds to it when
    // the caller passes null.
    const FontMatchingProperties defaults;
    const FontMatchingProperties& p = properties != nullptr ? *properties : defaults;
    fonts::FontRequest request{p.families, slant_of(p.style), p.weight, p.stretch, {}};
    // The matcher holds the settings weakly and does not keep them alive. The lock holds them
    // while their folders are read; once they are gone, the request goes out with no folders and
    // the match still runs.
    if (auto settings = m_settings.lock())
        request.folders = settings->expanded_folders();
    // Finding no font is an ordinary outcome and gives null, not an error. The file is read only
    // after a match.
    std::optional<fonts::FontLocation> found =
        engine<fonts::FontMatchEngine>("fontmatch").match(request, char32_t(code_point));
    if (!found)
        return nullptr;
    // The first face of a collection is the one the font data describes.
    return drawing::load_font(read_file(found->path));
}

namespace {

// Properties for the tests, which no member hands out: "family, family;style;weight;stretch", each part
// optional ("DejaVu Serif;italic;700;1").
const TestFactory properties_for_tests{
    "fonts.properties", [](const std::string& text) -> std::shared_ptr<Object> {
        // Starts from the defaults, and an empty or missing part leaves its field alone: ";;700"
        // sets the weight to 700 and keeps the style normal, the stretch 1 and the families empty.
        auto p = std::make_shared<FontMatchingProperties>();
        std::vector<std::string> parts;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, ';');)
            parts.push_back(part);
        if (!parts.empty()) {
            std::stringstream families(parts[0]);
            // Leading spaces are cut, so "Arial, Times" gives "Arial" and "Times"; spaces inside a
            // name stay. An empty name, as between two commas, is skipped.
            for (std::string family; std::getline(families, family, ',');)
                if (!family.empty())
                    p->families.push_back(family.substr(family.find_first_not_of(' ')));
        }
        if (parts.size() > 1 && !parts[1].empty())
            p->style = parts[1];
        if (parts.size() > 2 && !parts[2].empty())
            p->weight = std::stoi(parts[2]);
        if (parts.size() > 3 && !parts[3].empty())
            p->stretch = std::stof(parts[3]);
        return p;
    }};

} // namespace
} // namespace pexalo::standin::rendering
