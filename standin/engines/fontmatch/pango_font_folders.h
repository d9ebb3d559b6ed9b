// While a FontFolderScope lives, text that Pango lays out on this thread finds the fonts of the given
// folders besides the system's. For the engines that lay out text; each has its own copy of the cache.
#pragma once

#include "standin/engines/fontmatch/folder_fonts.h"
#include "standin/runtime/errors.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <string>
#include <vector>

namespace pexalo::standin::fonts {

class FontFolderScope {
public:
    explicit FontFolderScope(const std::vector<std::string>& folders) {
        if (folders.empty())
            return;
        PangoFontMap* map = pango_cairo_font_map_get_default();
        if (!PANGO_IS_FC_FONT_MAP(map))
            throw NotSupported("Font folders need the text layout to find its fonts through fontconfig.");
        FcConfig* config = folder_config(folders);
        m_map = PANGO_FC_FONT_MAP(map);
        m_previous = pango_fc_font_map_get_config(m_map);
        if (m_previous != nullptr)
            FcConfigReference(m_previous);
        pango_fc_font_map_set_config(m_map, config); // takes its own reference
    }
    ~FontFolderScope() {
        if (m_map == nullptr)
            return;
        pango_fc_font_map_set_config(m_map, m_previous);
        if (m_previous != nullptr)
            FcConfigDestroy(m_previous);
    }
    FontFolderScope(const FontFolderScope&) = delete;
    FontFolderScope& operator=(const FontFolderScope&) = delete;

private:
    PangoFcFontMap* m_map = nullptr;
    FcConfig* m_previous = nullptr;
};

} // namespace pexalo::standin::fonts
