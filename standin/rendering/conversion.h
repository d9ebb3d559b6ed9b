// One-call conversion: SVG sources drawn onto a device made for the options' output, one page each.
#pragma once

#include "standin/rendering/device.h"

#include <string>
#include <vector>

namespace pexalo::standin::rendering {

// The SVG file at `path`, its folder the base of its references.
SvgSource source_from_path(const std::string& path);
// SVG text with the URI or path its references resolve against (empty: none are read).
SvgSource source_from_content(std::string content, const std::string& base_uri);

// Draws `sources` onto a new device of `kind` made with `options` (null: the defaults), written to `sink`.
// The output is written only when every page has been drawn.
void convert(const std::vector<SvgSource>& sources, Device::Kind kind, ClrHandle options, OutputSink sink);

} // namespace pexalo::standin::rendering
