#include "standin/dom/xml_names.h"
#include "standin/dom/xml_chars.h"

#include "standin/dom/node.h"

namespace pexalo::standin::dom {

namespace {

bool is_ncname(std::string_view name) {
    return !name.empty() && name.find(':') == std::string_view::npos && is_valid_name(name);
}

} // namespace

bool is_valid_name(std::string_view name) {
    if (name.empty())
        return false;
    std::size_t i = 0;
    if (!is_name_start(decode_utf8(name, i)))
        return false;
    while (i < name.size())
        if (!is_name_char(decode_utf8(name, i)))
            return false;
    return true;
}

bool is_valid_qname(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return is_ncname(name);
    return is_ncname(name.substr(0, colon)) && is_ncname(name.substr(colon + 1));
}

QualifiedName check_qualified_name(std::string_view namespace_uri, std::string_view qualified_name) {
    if (!is_valid_qname(qualified_name))
        throw_dom("InvalidCharacterError",
                  "'" + std::string(qualified_name) + "' is not a valid qualified name.");
    std::string_view prefix, local = qualified_name;
    if (std::size_t colon = qualified_name.find(':'); colon != std::string_view::npos) {
        prefix = qualified_name.substr(0, colon);
        local = qualified_name.substr(colon + 1);
    }
    if (!prefix.empty() && namespace_uri.empty())
        throw_dom("NamespaceError", "A prefix needs a namespace.");
    if (prefix == "xml" && namespace_uri != kXmlNamespace)
        throw_dom("NamespaceError", "The prefix 'xml' is bound to the XML namespace only.");
    if ((qualified_name == "xmlns" || prefix == "xmlns") != (namespace_uri == kXmlnsNamespace))
        throw_dom("NamespaceError", "The name 'xmlns' and the xmlns namespace go only together.");
    return {prefix, local};
}

} // namespace pexalo::standin::dom
