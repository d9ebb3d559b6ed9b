// Base64 over glib: the standard alphabet with padding. Decoding takes text that is known to be valid.
#pragma once

#include <string>
#include <string_view>

namespace pexalo::standin::engines {

class Base64Engine {
public:
    virtual ~Base64Engine() = default;
    virtual std::string encode(std::string_view bytes) = 0;
    virtual std::string decode(std::string_view text) = 0;
};

} // namespace pexalo::standin::engines
