/*
 * Hands CSS errors to the DOM's thrower, name and message unchanged.
 */
#include "standin/css/dom_errors.h"

#include "standin/dom/node.h"

namespace pexalo::standin::css {

void throw_dom_error(const std::string& name, const std::string& message) {
    dom::throw_dom(name, message);
}

} // namespace pexalo::standin::css
