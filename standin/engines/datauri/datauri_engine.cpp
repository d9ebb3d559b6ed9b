// The data URI engine on GIO: content types from the shared MIME database, base64 from GLib.
#include "standin/engines/datauri/datauri_engine.h"

#include "standin/runtime/engines.h"

#include <gio/gio.h>

#include <memory>

namespace pexalo::standin::engines {

namespace {

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFree>;

// A content type guessed from a name, from data, or from both; null when nothing is known of it.
GText guess(const char* name, const std::vector<std::uint8_t>& data, bool use_data, gboolean* uncertain) {
    GText type{
        g_content_type_guess(name, use_data ? data.data() : nullptr, use_data ? data.size() : 0, uncertain)};
    if (type && g_content_type_is_unknown(type.get()))
        type.reset();
    return type;
}

class GioDataUriEngine : public DataUriEngine {
public:
    // The content decides: a name's type counts only where it is a kind of what the content is (a compressed
    // SVG document is a kind of gzip data) or where the content tells nothing for certain. Left to itself,
    // the database takes the name first, and would call a PNG file named "x.jpg" a JPEG.
    std::string media_type(const std::string& file_name, const std::vector<std::uint8_t>& data) override {
        const char* name = file_name.empty() ? nullptr : file_name.c_str();
        gboolean uncertain = FALSE;
        GText type = guess(nullptr, data, true, &uncertain);
        if (type && !uncertain && name != nullptr) {
            GText by_name = guess(name, data, false, &uncertain);
            if (by_name && g_content_type_is_a(by_name.get(), type.get()))
                type = std::move(by_name);
        } else if (!type || uncertain) {
            type = guess(name, data, true, &uncertain);
        }
        if (!type)
            return {};
        GText mime{g_content_type_get_mime_type(type.get())};
        return mime ? std::string(mime.get()) : std::string();
    }

    std::string base64(const std::vector<std::uint8_t>& data) override {
        GText text{g_base64_encode(data.data(), data.size())};
        return text.get();
    }
};

} // namespace

} // namespace pexalo::standin::engines

PEXALO_ENGINE(datauri, pexalo::standin::engines::DataUriEngine, pexalo::standin::engines::GioDataUriEngine)
