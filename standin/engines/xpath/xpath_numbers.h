// Numbers and strings as XPath 1.0 converts them (sections 4.2 and 4.4), where libxml2 writes exponents and
// fifteen digits and reads exponents.
#pragma once

#include <string>
#include <string_view>

namespace pexalo::standin::xpath {

// string() of a number: "NaN", "Infinity", "-Infinity", or plain decimal with as many digits as tell the
// number from every other double; zero of either sign is "0".
std::string number_text(double value);

// number() of a string: optional white space, an optional '-', a Number (digits with an optional
// fraction, no exponent), optional white space; anything else is NaN. Beyond the double range it is the
// nearest value, an infinity or zero.
double text_number(std::string_view text);

} // namespace pexalo::standin::xpath
