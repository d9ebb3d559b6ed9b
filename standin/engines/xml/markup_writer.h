// The engine's markup writer (see XmlWriter): markup made straight into memory, handed to an output in
// pieces when there is one.
#pragma once

#include "standin/engines/xml/xml_engine.h"

namespace pexalo::standin::xml {

std::unique_ptr<XmlWriter> make_markup_writer(bool declaration, std::string_view version, int standalone,
                                              XmlOutput* output);

} // namespace pexalo::standin::xml
