// The fonts of a list of folders added to a fontconfig configuration, for the engines that look fonts up
// there. Each folder counts alone: the folders below it are in the list only when the caller put them there.
// Each engine that includes this has its own cache.
#pragma once

#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace pexalo::standin::fonts {

inline void add_folder_fonts(FcConfig* config, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // A folder that can't be read holds no fonts; the others still count. Files that are no fonts
        // are passed over by fontconfig, and files larger than any local file read are not offered.
        for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code entry;
            if (it->is_regular_file(entry) && it->file_size(entry) <= kMaxLocalFileBytes && !entry)
                FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(it->path().c_str()));
        }
    }
}

// The system's configuration with the folders' fonts added, made again only when the folders change.
inline FcConfig* folder_config(const std::vector<std::string>& folders) {
    struct ConfigFree {
        void operator()(FcConfig* c) const { FcConfigDestroy(c); }
    };
    static std::vector<std::string> made_for;
    static std::unique_ptr<FcConfig, ConfigFree> made;
    if (made && folders == made_for)
        return made.get();
    std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
    if (!config)
        throw InvalidOperation("The font configuration can't be loaded.");
    add_folder_fonts(config.get(), folders);
    made = std::move(config);
    made_for = folders;
    return made.get();
}

} // namespace pexalo::standin::fonts
