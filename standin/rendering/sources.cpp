/*
 * Turns a loaded document, a file: URL, a path or a text into an SvgSource with the font folders
 * of its configuration. A loaded document brings its own configuration and is serialised anew,
 * while the others are given theirs as a handle that may be null. In each case the configuration
 * is checked before the SVG is read or serialised, so a refused one costs no reading.
 */
#include "standin/rendering/sources.h"

#include "standin/config/configuration.h"
#include "standin/config/document_configuration.h"
#include "standin/dom/document.h"
#include "standin/dom/xml_io.h"
#include "standin/rendering/conversion.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/pyvalue.h"
#include "standin/url/url.h"
#include "standin/url/url_object.h"

namespace pexalo::standin::rendering {

namespace {

// The drawing engine always draws a document's images, so a configuration that sandboxes them is refused
// rather than ignored.
void refuse_sandboxed_images(const config::Configuration* configuration) {
    if (configuration != nullptr && configuration->sandboxed(config::Sandbox::Images))
        throw NotSupported("Rendering with images sandboxed is not supported.");
}

std::vector<std::string> font_folders(const config::Configuration* configuration) {
    if (configuration == nullptr)
        return {};
    return configuration->fonts_settings()->expanded_folders();
}

// The font folders of a configuration that may be drawn with.
std::vector<std::string> check_configuration(ClrHandle configuration) {
    // No configuration is no error: nothing is sandboxed and no folders are given.
    if (configuration == nullptr)
        return {};
    std::shared_ptr<config::Configuration> c = unwrap<config::Configuration>(configuration);
    refuse_sandboxed_images(c.get());
    return font_folders(c.get());
}

} // namespace

std::shared_ptr<dom::Document> document_argument(ClrHandle document) {
    if (document == nullptr)
        throw_null("source");
    return unwrap<dom::Document>(document);
}

SvgSource document_source(ClrHandle document) {
    // The temporary shared pointer lasts to the end of the full expression, so the document stays
    // alive while it is serialised.
    return document_source(*document_argument(document));
}

SvgSource document_source(const dom::Document& doc) {
    if (doc.document_element() == nullptr)
        throw InvalidOperation("The document has no root element to render.");
    std::shared_ptr<config::Configuration> configuration = config::configuration_of(doc);
    refuse_sandboxed_images(configuration.get());
    // The tree as it now stands, edits included; its references resolve against the document's base, or
    // its address without one, as the cascade resolves its sheets.
    SvgSource source = source_from_content(dom::serialize(doc),
                                           doc.base_uri().empty() ? doc.document_uri() : doc.base_uri());
    source.font_folders = font_folders(configuration.get());
    // The address comes before the base here, the reverse of the order used for references: the
    // name is that of the document's own file, even where its base points elsewhere.
    std::string path = url::local_path(doc.document_uri().empty() ? doc.base_uri() : doc.document_uri());
    if (!path.empty()) {
        auto slash = path.rfind('/');
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        auto dot = file.rfind('.');
        // "/a/chart.v2.svg" gives "chart.v2", as only the last extension is cut. A leading dot
        // starts no extension, so ".svg" stays whole, and a path that ends in a slash leaves the
        // name as it was.
        if (!file.empty())
            source.name = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    }
    return source;
}

SvgSource url_source(ClrHandle url, ClrHandle configuration) {
    if (url == nullptr)
        throw_null("url");
    std::shared_ptr<url::Url> target = unwrap<url::Url>(url);
    std::vector<std::string> folders = check_configuration(configuration);
    const url::UrlRecord& record = target->record();
    if (record.scheme != "file")
        throw NotSupported("Rendering reads file: URLs only; '" + target->href() + "' is not one.");
    // A missing host, an empty one and "localhost" all mean this machine.
    if (record.host && !record.host->empty() && *record.host != "localhost")
        throw NotSupported("A file: URL on another host can't be read: '" + target->href() + "'.");
    // The record holds the path in its URL form, so it is decoded to the name on disk:
    // "my%20file.svg" becomes "my file.svg".
    SvgSource source = source_from_path(url::percent_decode(record.path));
    source.font_folders = std::move(folders);
    return source;
}

SvgSource path_source(const std::string& path, ClrHandle configuration) {
    std::vector<std::string> folders = check_configuration(configuration);
    SvgSource source = source_from_path(path);
    source.font_folders = std::move(folders);
    return source;
}

SvgSource content_source(const PyStringArg& content, const PyStringArg& base_uri, ClrHandle configuration) {
    std::vector<std::string> folders = check_configuration(configuration);
    SvgSource source = source_from_content(py::read_string(content, "content"),
                                           py::read_optional_string(base_uri).value_or(std::string()));
    // The content came in as a Python string, so it is characters already, not bytes whose
    // encoding is still to be found.
    source.text = true;
    source.font_folders = std::move(folders);
    return source;
}

} // namespace pexalo::standin::rendering
