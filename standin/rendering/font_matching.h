// Font matching: the matcher of a fonts settings object picks, for a character, the font file that best
// fits a family, style, weight and width, among the system's fonts and those of the settings' folders.
#pragma once

#include "standin/drawing/fonts.h"
#include "standin/runtime/object.h"

#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::config {
class FontsSettings;
}

namespace pexalo::standin::rendering {

// What is matched. The defaults are the system's sans-serif, upright, of normal weight and width.
class FontMatchingProperties : public Object {
public:
    const TypeInfo& type() const override;

    std::vector<std::string> families;
    std::string style = "normal"; // a CSS font-style keyword: normal, italic or oblique
    std::int32_t weight = 400;    // CSS weights, 1 to 1000
    float stretch = 1;            // width as a fraction of normal, 0.5 to 2
};

class FontMatcher : public Object {
public:
    // Looks in the folders of `settings` while they live, and in the system's fonts.
    explicit FontMatcher(std::weak_ptr<const config::FontsSettings> settings)
        : m_settings(std::move(settings)) {}
    const TypeInfo& type() const override;

    // The font for `code_point` under `properties` (the defaults for null), or null when no font has a
    // glyph for it.
    std::shared_ptr<drawing::TrueTypeFont> match(const FontMatchingProperties* properties,
                                                 std::int32_t code_point) const;

private:
    std::weak_ptr<const config::FontsSettings> m_settings;
};

} // namespace pexalo::standin::rendering
