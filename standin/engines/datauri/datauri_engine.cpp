// The data URI engine on GIO: content types from the shared MIME database, base64 from GLib.
#include "standin/engines/datauri/datauri_engine.h"

#include "standin/runtime/engines.h"

#include <gio/gio.h>

namespace pexalo::standin::engines {

namespace {

struct GFreeText {
    gchar* text;
    ~GFreeText() { g_free(text); }
};

class GioDataUriEngine : public DataUriEngine {
public:
    std::string media_type(const std::string& file_name, const std::vector<std::uint8_t>& data) override {
        gboolean uncertain = FALSE;
        GFreeText type{g_content_type_guess(file_name.empty() ? nullptr : file_name.c_str(), data.data(),
                                            data.size(), &uncertain)};
        if (type.text == nullptr || g_content_type_is_unknown(type.text))
            return {};
        GFreeText mime{g_content_type_get_mime_type(type.text)};
        return mime.text == nullptr ? std::string() : std::string(mime.text);
    }

    std::string base64(const std::vector<std::uint8_t>& data) override {
        GFreeText text{g_base64_encode(data.data(), data.size())};
        return text.text;
    }
};

} // namespace

} // namespace pexalo::standin::engines

PEXALO_ENGINE(datauri, pexalo::standin::engines::DataUriEngine, pexalo::standin::engines::GioDataUriEngine)
