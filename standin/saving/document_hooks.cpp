// SVGDocument entry points that take a Url, a configuration or a request, navigating a document, and the
// saves to a URL, through a resource handler or with save options.
#include "standin/config/document_configuration.h"
#include "standin/dom/hooks.h"
#include "standin/dom/xml_io.h"
#include "standin/interop/streams.h"
#include "standin/net/fetch.h"
#include "standin/net/messages.h"
#include "standin/saving/document_save.h"
#include "standin/url/url.h"
#include "standin/window/window.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg/SVGDocument.h"

#include <functional>

using namespace pexalo::standin;
namespace svg_hook = pexalo::hooks::svg;
namespace dom_hook = pexalo::hooks::svg_dom;
using config::Configuration;
using dom::Document;
using saving::ResourceHandler;
using saving::SaveOptions;

namespace {

// Here null is an error. Constructors without a configuration parameter pass nullptr straight to
// the loading helpers instead.
std::shared_ptr<Configuration> configuration_arg(ClrHandle h) {
    if (h == nullptr)
        throw_null("configuration");
    return unwrap<Configuration>(h);
}

// The parameter name is passed in because callers use this for both "url" and "baseUri", and the
// error has to name the right one.
std::shared_ptr<url::Url> url_arg(ClrHandle h, const char* parameter) {
    if (h == nullptr)
        throw_null(parameter);
    return unwrap<url::Url>(h);
}

const net::NetworkService* network(const std::shared_ptr<Configuration>& configuration) {
    // No configuration means no service, and net::fetch is then handed null.
    if (!configuration)
        return nullptr;
    // The caller gets a raw pointer, so this thread-local reference keeps the service alive. The
    // pointer holds until the next call with a configuration on the same thread, which is enough
    // for callers that pass it straight to net::fetch.
    static thread_local std::shared_ptr<net::NetworkService> keep;
    keep = configuration->service_as<net::NetworkService>("Pexalo.Svg.Services.INetworkService");
    return keep.get();
}

// Last step of the constructors: the configuration is attached only once the document is complete,
// and a null one attaches nothing. The document is cast to Node because the handle is made from a
// node pointer.
ClrHandle with(std::shared_ptr<Document> document, std::shared_ptr<Configuration> configuration) {
    if (configuration)
        config::attach(*document, std::move(configuration));
    return dom::hooks::handle(std::static_pointer_cast<dom::Node>(document));
}

std::shared_ptr<Document> parsed(std::string_view bytes, const std::string& address) {
    std::shared_ptr<Document> document = dom::parse_document(bytes, address);
    return document;
}

// A document from an address: local files directly, everything else through the configuration's network.
std::shared_ptr<Document> from_address(const std::string& address,
                                       const std::shared_ptr<Configuration>& config) {
    // A path, or a file: URL without a configuration whose handlers might answer it, is read directly.
    std::string path = url::local_path(address);
    // With a configuration, an address that has a local path but also parses as a URL goes on to
    // the fetch below; one that does not parse is still read from disk.
    if (!path.empty() && (!config || !url::parse(address)))
        return dom::load_document(path);
    net::Fetched fetched = net::fetch(network(config), address);
    // The document gets the address reported by the fetch, not the one asked for.
    return parsed(fetched.body_chars(), fetched.address);
}

// What navigating to an address loads: a new blank document for about:blank, as the window's location
// gives, else what the address holds.
std::shared_ptr<Document> navigation_target(const std::string& address,
                                            const std::shared_ptr<Configuration>& config) {
    // An address that does not parse, or for which no blank document is given, falls through to
    // from_address.
    if (std::optional<url::UrlRecord> target = url::parse(address))
        if (std::shared_ptr<Document> blank =
                window::blank_document_for(*target, api::pexalo_ti_01F2D329_SVGDocument()))
            return blank;
    return from_address(address, config);
}

std::shared_ptr<Document> from_stream(const VariantArg* content, const std::string& base) {
    return dom::parse_stream(interop::stream_argument(*content), base);
}

// Always goes through net::fetch, with no direct reading of local files as in from_address.
std::shared_ptr<Document> from_request(ClrHandle request, const std::shared_ptr<Configuration>& config) {
    if (request == nullptr)
        throw_null("request");
    net::Fetched fetched = net::fetch(network(config), unwrap<net::RequestMessage>(request));
    return parsed(fetched.body_chars(), fetched.address);
}

// Navigating loads the new content as a document made from it with the document's configuration would
// be, then puts it in place of the old: a load that fails leaves the document as it was.
void navigate(ClrHandle h,
              const std::function<std::shared_ptr<Document>(const std::shared_ptr<Configuration>&)>& load) {
    // The shared pointer keeps the document alive for the whole load, whatever happens to the
    // handle meanwhile.
    std::shared_ptr<Document> document = unwrap<Document>(h);
    std::shared_ptr<Document> loaded = load(config::configuration_of(*document));
    // The content goes into the existing Document object, so handles to it still refer to the same
    // document. Its configuration was only lent to the load and is not attached again.
    document->replace_content(*loaded);
}

std::string address_arg(const PyStringArg* a) {
    std::string address = py::read_string(*a, "address");
    if (address.empty())
        throw ArgumentError("The address is empty. (Parameter 'address')");
    return address;
}

std::shared_ptr<SaveOptions> options_arg(ClrHandle h) {
    if (h == nullptr)
        throw_null("saveOptions");
    return unwrap<SaveOptions>(h);
}

std::shared_ptr<ResourceHandler> handler_arg(ClrHandle h) {
    if (h == nullptr)
        throw_null("resourceHandler");
    return unwrap<ResourceHandler>(h);
}

// Format 0 gives false and 1 gives true; checked_enum is given 0 to 1 as the permitted range.
bool compressed(std::int32_t format) {
    return checked_enum(format, 0, 1, "saveFormat") == 1;
}

// Writes the document through dom::save_document alone. The overloads with a handler or options go
// through save_with_resources instead.
void save_to_url(ClrHandle doc, ClrHandle url, bool gz) {
    std::shared_ptr<Document> document = unwrap<Document>(doc);
    dom::save_document(*document, saving::save_path_of(*url_arg(url, "url")), gz);
}

void save_to_path(ClrHandle doc, const std::string& path, ClrHandle options) {
    std::shared_ptr<Document> document = unwrap<Document>(doc);
    // The options are checked while the arguments are evaluated, so null options throw before
    // anything is saved.
    saving::save_with_resources(*document, path, *options_arg(options));
}

// The options are borrowed for the length of the call. Callers pass temporaries, which live until
// the call has returned, so the reference must not be kept.
void save_to_handler(ClrHandle doc, ClrHandle handler, const SaveOptions& options) {
    std::shared_ptr<Document> document = unwrap<Document>(doc);
    saving::save_with_resources(*document, *handler_arg(handler), options);
}

} // namespace

void dom_hook::Document_call_000_Navigate(ClrHandle self, const PyStringArg* a1) {
    std::string address = address_arg(a1);
    // Capturing by reference works because navigate runs the callback before it returns.
    navigate(self, [&](const auto& config) { return navigation_target(address, config); });
}
void dom_hook::Document_call_001_Navigate(ClrHandle self, ClrHandle url) {
    std::string address = url_arg(url, "url")->href();
    // The Url is carried on as text, so about:blank gives a blank document here just as it does
    // for a string address.
    navigate(self, [&](const auto& config) { return navigation_target(address, config); });
}
void dom_hook::Document_call_002_Navigate(ClrHandle self, const PyStringArg* a1,
                                          const PyStringArg* base_uri) {
    std::string content = py::read_string(*a1, "content");
    std::string base = py::read_optional_string(*base_uri).value_or("");
    // The content is already at hand, so the configuration is ignored; a missing base has become
    // an empty string.
    navigate(self, [&](const auto&) { return dom::parse_text(content, base); });
}
void dom_hook::Document_call_003_Navigate(ClrHandle self, const PyStringArg* a1, ClrHandle base_uri) {
    std::string content = py::read_string(*a1, "content");
    std::string base = url_arg(base_uri, "baseUri")->href();
    navigate(self, [&](const auto&) { return dom::parse_text(content, base); });
}
void dom_hook::Document_call_004_Navigate(ClrHandle self, const VariantArg* content,
                                          const PyStringArg* base_uri) {
    std::string base = py::read_optional_string(*base_uri).value_or("");
    // The stream is opened inside the callback, after the document's handle has been unwrapped.
    navigate(self, [&](const auto&) { return from_stream(content, base); });
}
void dom_hook::Document_call_005_Navigate(ClrHandle self, const VariantArg* content, ClrHandle base_uri) {
    std::string base = url_arg(base_uri, "baseUri")->href();
    navigate(self, [&](const auto&) { return from_stream(content, base); });
}
void dom_hook::Document_call_006_Navigate(ClrHandle self, ClrHandle request) {
    // A null request is noticed inside the callback, before replace_content, so the document keeps
    // its content.
    navigate(self, [&](const auto& config) { return from_request(request, config); });
}

ClrHandle svg_hook::SVGDocument_ctor_001_SVGDocument(ClrHandle configuration) {
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    return with(Document::create_blank(api::pexalo_ti_01F2D329_SVGDocument()), config);
}

ClrHandle svg_hook::SVGDocument_ctor_003_SVGDocument(ClrHandle url) {
    // Without a configuration an address with a local path is read directly, even when it is a
    // URL; the rest is fetched with no network service.
    return with(from_address(url_arg(url, "url")->href(), nullptr), nullptr);
}

ClrHandle svg_hook::SVGDocument_ctor_004_SVGDocument(const PyStringArg* a0, ClrHandle configuration) {
    std::string address = py::read_string(*a0, "address");
    // Tested before the configuration: an empty address together with a null configuration reports
    // the address.
    if (address.empty())
        throw ArgumentError("The address is empty. (Parameter 'address')");
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    // The same configuration serves the load and is then attached. It is passed as a copy, since
    // moving it could empty config before from_address reads it, the order of evaluating arguments
    // being unspecified.
    return with(from_address(address, config), config);
}

ClrHandle svg_hook::SVGDocument_ctor_005_SVGDocument(ClrHandle url, ClrHandle configuration) {
    std::string address = url_arg(url, "url")->href();
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    return with(from_address(address, config), config);
}

ClrHandle svg_hook::SVGDocument_ctor_007_SVGDocument(const VariantArg* content, const PyStringArg* base_uri,
                                                     ClrHandle configuration) {
    std::string base = py::read_optional_string(*base_uri).value_or("");
    // Checked before the stream is touched, so a null configuration leaves the content unread.
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    return with(from_stream(content, base), config);
}

ClrHandle svg_hook::SVGDocument_ctor_008_SVGDocument(const VariantArg* content, ClrHandle base_uri) {
    std::string base = url_arg(base_uri, "baseUri")->href();
    return with(from_stream(content, base), nullptr);
}

ClrHandle svg_hook::SVGDocument_ctor_009_SVGDocument(const VariantArg* content, ClrHandle base_uri,
                                                     ClrHandle configuration) {
    // Both handles are checked before the stream is opened, baseUri first.
    std::string base = url_arg(base_uri, "baseUri")->href();
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    return with(from_stream(content, base), config);
}

ClrHandle svg_hook::SVGDocument_ctor_011_SVGDocument(const PyStringArg* a0, const PyStringArg* base_uri,
                                                     ClrHandle configuration) {
    std::string content = py::read_string(*a0, "content");
    std::string base = py::read_optional_string(*base_uri).value_or("");
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    // parse_text is not given the configuration; the document receives it only after parsing.
    return with(dom::parse_text(content, base), config);
}

ClrHandle svg_hook::SVGDocument_ctor_012_SVGDocument(const PyStringArg* a0, ClrHandle base_uri) {
    // Read in a statement of its own so that a bad content argument is reported ahead of a null
    // baseUri.
    std::string content = py::read_string(*a0, "content");
    return with(dom::parse_text(content, url_arg(base_uri, "baseUri")->href()), nullptr);
}

ClrHandle svg_hook::SVGDocument_ctor_013_SVGDocument(const PyStringArg* a0, ClrHandle base_uri,
                                                     ClrHandle configuration) {
    // Arguments are checked in the order they are declared, and parsing starts only when all three
    // have passed.
    std::string content = py::read_string(*a0, "content");
    std::string base = url_arg(base_uri, "baseUri")->href();
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    return with(dom::parse_text(content, base), config);
}

ClrHandle svg_hook::SVGDocument_ctor_014_SVGDocument(ClrHandle request) {
    return with(from_request(request, nullptr), nullptr);
}

ClrHandle svg_hook::SVGDocument_ctor_015_SVGDocument(ClrHandle request, ClrHandle configuration) {
    // Checked ahead of the request, against the parameter order: with both null, the error names
    // the configuration.
    std::shared_ptr<Configuration> config = configuration_arg(configuration);
    return with(from_request(request, config), config);
}

void svg_hook::SVGDocument_call_000_Save(ClrHandle self, ClrHandle url) {
    save_to_url(self, url, false);
}

void svg_hook::SVGDocument_call_002_Save(ClrHandle self, ClrHandle resource_handler) {
    // The flag is the one that call_004_Save takes from its format, so this overload saves
    // uncompressed.
    save_to_handler(self, resource_handler, SaveOptions(false));
}

void svg_hook::SVGDocument_call_004_Save(ClrHandle self, ClrHandle resource_handler,
                                         std::int32_t save_format) {
    // The format is checked before save_to_handler starts, hence before a null handler is noticed.
    save_to_handler(self, resource_handler, SaveOptions(compressed(save_format)));
}

void svg_hook::SVGDocument_call_005_Save(ClrHandle self, const PyStringArg* path, ClrHandle save_options) {
    // The path is read first; the document and then the options are checked inside save_to_path.
    save_to_path(self, py::read_string(*path, "path"), save_options);
}

void svg_hook::SVGDocument_call_006_Save(ClrHandle self, ClrHandle resource_handler, ClrHandle save_options) {
    // The options are unwrapped before the call, so with both handles null the error names
    // saveOptions, not resourceHandler.
    save_to_handler(self, resource_handler, *options_arg(save_options));
}

void svg_hook::SVGDocument_call_007_Save(ClrHandle self, ClrHandle url, std::int32_t save_format) {
    save_to_url(self, url, compressed(save_format));
}

void svg_hook::SVGDocument_call_008_Save(ClrHandle self, ClrHandle url, ClrHandle save_options) {
    // The Url is turned into a path first, so a null url is reported ahead of null options. From
    // there it is the same save as to a path.
    save_to_path(self, saving::save_path_of(*url_arg(url, "url")), save_options);
}

void svg_hook::SVGDocument_call_009_Save(ClrHandle self, ClrHandle url, ClrHandle save_options) {
    // Takes the same steps as call_008_Save.
    save_to_path(self, saving::save_path_of(*url_arg(url, "url")), save_options);
}

void svg_hook::SVGDocument_call_010_Save(ClrHandle self, ClrHandle resource_handler, ClrHandle save_options) {
    // Takes the same steps as call_006_Save, with the options checked before the handler.
    save_to_handler(self, resource_handler, *options_arg(save_options));
}

void svg_hook::SVGDocument_call_011_Save(ClrHandle self, const PyStringArg* path, ClrHandle save_options) {
    // Takes the same steps as call_005_Save.
    save_to_path(self, py::read_string(*path, "path"), save_options);
}
