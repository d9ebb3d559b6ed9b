// Name checks of the XML and Namespaces recommendations, over UTF-8 text: what element, attribute and
// processing-instruction names may be, and how a qualified name splits against its namespace.
#pragma once

#include <string_view>

namespace pexalo::standin::dom {

inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

bool is_valid_name(std::string_view name);
bool is_valid_qname(std::string_view name);

struct QualifiedName {
    std::string_view prefix, local_name; // views into the qualified name
};
// The standard's "validate and extract" without making the name: InvalidCharacterError for a name that
// is no qualified name, NamespaceError for a prefix that the namespace does not allow.
QualifiedName check_qualified_name(std::string_view namespace_uri, std::string_view qualified_name);

} // namespace pexalo::standin::dom
