#include "standin/rendering/sources.h"

#include "standin/rendering/conversion.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/pyvalue.h"

namespace pexalo::standin::rendering {

namespace {

void check_configuration(ClrHandle configuration) {
    if (configuration != nullptr)
        checked_object(configuration);
}

} // namespace

SvgSource document_source(ClrHandle document) {
    if (document == nullptr)
        throw ArgumentNull("Value cannot be null. (Parameter 'source')");
    checked_object(document);
    throw NotSupported("Rendering a loaded document is not supported by this runtime yet.");
}

SvgSource url_source(ClrHandle url, ClrHandle configuration) {
    if (url == nullptr)
        throw ArgumentNull("Value cannot be null. (Parameter 'url')");
    checked_object(url);
    check_configuration(configuration);
    throw NotSupported("Rendering from a URL is not supported by this runtime yet.");
}

SvgSource path_source(const std::string& path, ClrHandle configuration) {
    check_configuration(configuration);
    return source_from_path(path);
}

SvgSource content_source(const PyStringArg& content, const PyStringArg& base_uri, ClrHandle configuration) {
    check_configuration(configuration);
    return source_from_content(py::read_string(content, "content"),
                               py::read_optional_string(base_uri).value_or(std::string()));
}

} // namespace pexalo::standin::rendering
