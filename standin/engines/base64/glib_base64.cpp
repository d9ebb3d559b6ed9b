/*
 * Converts between raw bytes and base64 text through GLib, copying each result into a std::string
 * and freeing GLib's own buffer with g_free.
 */
#include "standin/engines/base64/base64_engine.h"
#include "standin/runtime/engines.h"

#include <glib.h>

namespace pexalo::standin::engines {

namespace {

class GlibBase64 : public Base64Engine {
public:
    std::string encode(std::string_view bytes) override {
        gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
        std::string out(text);
        g_free(text);
        return out;
    }
    std::string decode(std::string_view text) override {
        // g_base64_decode reads up to a terminating NUL, which a string_view need not have, so it
        // gets a terminated copy.
        const std::string copy(text);
        gsize length = 0;
        guchar* bytes = g_base64_decode(copy.c_str(), &length);
        std::string out(reinterpret_cast<const char*>(bytes), length);
        g_free(bytes);
        return out;
    }
};

} // namespace

} // namespace pexalo::standin::engines

PEXALO_ENGINE(base64, pexalo::standin::engines::Base64Engine, pexalo::standin::engines::GlibBase64)
