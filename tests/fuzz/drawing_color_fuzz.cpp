// CSS colour text: whatever parses is a finite colour, and each notation written from it is a fixed point
// of parsing and writing.
#include "standin/drawing/color_text.h"
#include "standin/runtime/errors.h"
#include "tests/fuzz/fuzz_support.h"

#include <cmath>

using namespace pexalo::standin::drawing;

namespace {

// Compares text with text, not colour with colour: a notation that rounds the channels still
// passes, as long as parsing its text and writing the result gives the same text again.
template <class Write> void check_fixed_point(const Rgba& color, Write write) {
    std::string text = write(color);
    try {
        if (write(parse_color(text)) != text)
            pexalo::fuzz::fail("colour text is not a fixed point", text);
    } catch (const pexalo::standin::ManagedError&) {
        // Only a ManagedError lands here; a failed comparison above aborts the process instead of
        // throwing.
        pexalo::fuzz::fail("written colour does not parse", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    Rgba color;
    try {
        color = parse_color(input);
    } catch (const pexalo::standin::ManagedError&) {
        return 0;
    }
    // Runs before any notation is written, so the writers below are given finite channels only.
    for (double channel : {color.r, color.g, color.b, color.a})
        if (!std::isfinite(channel))
            pexalo::fuzz::fail("a colour channel that is not finite", input);
    check_fixed_point(color, rgba_hex);
    check_fixed_point(color, rgb_hex);
    check_fixed_point(color, [](const Rgba& c) { return rgba_text(c); });
    check_fixed_point(color, [](const Rgba& c) { return natural_text(c, 3); });
    // The texts are thrown away: these conversions are checked only for running to the end. No try
    // surrounds them, so an exception from one ends the run as a crash.
    for (Model model : {Model::Hsl, Model::Hwb, Model::Lab, Model::Oklch, Model::Cmyk})
        components_text(to_model(color, model), true, false, 3);
    return 0;
}
