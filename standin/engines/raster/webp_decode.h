// WebP images read through libwebp: gdk-pixbuf reads WebP only through a loader of its own, which the
// engines do not rely on.
#pragma once

#include <webp/decode.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace pexalo::standin {

inline bool looks_like_webp(const std::uint8_t* data, std::size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

struct WebpPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // straight, as WebP keeps them
};

// The pixels of a WebP image; nothing when it can't be decoded. `too_large` is set, and nothing decoded,
// when it has more than `max_pixels`.
inline std::optional<WebpPixels> decode_webp(const std::uint8_t* data, std::size_t size,
                                             std::int64_t max_pixels, bool& too_large) {
    WebpPixels out;
    too_large = false;
    if (!WebPGetInfo(data, size, &out.width, &out.height))
        return std::nullopt;
    if (std::int64_t(out.width) * out.height > max_pixels) {
        too_large = true;
        return std::nullopt;
    }
    std::unique_ptr<std::uint8_t, void (*)(void*)> pixels(WebPDecodeRGBA(data, size, &out.width, &out.height),
                                                          WebPFree);
    if (!pixels)
        return std::nullopt;
    out.rgba.assign(pixels.get(), pixels.get() + std::size_t(out.width) * out.height * 4);
    return out;
}

} // namespace pexalo::standin
