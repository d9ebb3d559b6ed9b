#include "standin/saving/document_save.h"

#include "standin/config/document_configuration.h"
#include "standin/css/sheets.h"
#include "standin/css/tokenizer.h"
#include "standin/dom/xml_io.h"
#include "standin/net/fetch.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"
#include "standin/saving/output_files.h"
#include "standin/url/mime_type.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace pexalo::standin::saving {
namespace {

constexpr std::string_view kXlink = "http://www.w3.org/1999/xlink";

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

std::string folder_of(const std::string& url_path) {
    return url_path.substr(0, url_path.rfind('/') + 1);
}

// The real path of a local file, links resolved; empty when it does not exist.
std::string real_path(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// A URL path decoded, its backslashes made slashes and its dot segments removed ("/a/" stays "/a/").
std::string plain_path(const std::string& url_path) {
    std::string decoded = url::percent_decode(url_path);
    std::replace(decoded.begin(), decoded.end(), '\\', '/');
    std::string normal = std::filesystem::path(decoded).lexically_normal().string();
    if (!decoded.empty() && decoded.back() == '/' && (normal.empty() || normal.back() != '/'))
        normal += '/';
    return normal;
}

// May a resource at `target` be handled for a document at `root` under `restriction`?
bool allowed(const url::UrlRecord& target, const url::UrlRecord* root, UrlRestriction restriction) {
    if (restriction == UrlRestriction::None)
        return true;
    if (root == nullptr || root->scheme != target.scheme || root->host != target.host ||
        root->port != target.port)
        return false;
    if (restriction == UrlRestriction::SameHost)
        return true;
    // Compared decoded: an encoded "/" or ".." must not lead a path out of the folder on a server that
    // decodes it.
    std::string folder = plain_path(folder_of(root->path));
    std::string path = plain_path(target.path);
    if (path.compare(0, folder.size(), folder) != 0)
        return false;
    if (target.scheme != "file")
        return true;
    // A link inside the folder may point out of it: the real paths decide.
    std::string real_folder =
        real_path(url::local_path_of(*root).substr(0, url::local_path_of(*root).rfind('/') + 1));
    std::string real_target = real_path(url::local_path_of(target));
    if (real_folder.empty() || real_target.empty())
        return !real_folder.empty(); // a missing file is not found later; a missing folder lets nothing in
    return real_target.compare(0, real_folder.size() + 1, real_folder + "/") == 0;
}

class Walker {
public:
    Walker(const ResourceHandlingOptions& options, ResourceHandler& handler,
           const net::NetworkService* service, std::shared_ptr<Resource> root)
        : m_options(options), m_handler(handler), m_service(service), m_root(std::move(root)) {}

    void process(dom::Document& document, const std::shared_ptr<Resource>& page, int depth) {
        std::optional<url::UrlRecord> base = url::parse(document.base_uri());
        if (!base)
            return; // without a base no reference resolves
        auto context = std::make_shared<ResourceHandlingContext>(page);
        for (dom::Node* node = document.first_child(); node != nullptr;
             node = node->next_in_tree(&document)) {
            if (node->node_type() == dom::NodeType::ProcessingInstruction)
                instruction(static_cast<dom::ProcessingInstruction&>(*node), *base, context, depth);
            if (node->node_type() != dom::NodeType::Element)
                continue;
            auto& element = static_cast<dom::Element&>(*node);
            if (element.local_name() == "a")
                continue; // links lead to pages that are visited, not part of this one
            for (std::string_view ns : {kXlink, std::string_view()})
                if (const std::string* value = element.attribute_ns(ns, "href"))
                    reference(element, ns, *value, *base, context, depth);
            if (const std::string* css = element.attribute_ns({}, "style"))
                if (std::string rewritten = style(*css, *base, context, depth); rewritten != *css)
                    element.set_attribute("style", rewritten);
            if (element.local_name() == "style")
                for (dom::Node* child = element.first_child(); child != nullptr;
                     child = child->next_sibling())
                    if (child->node_type() == dom::NodeType::Text ||
                        child->node_type() == dom::NodeType::CDataSection) {
                        auto& text = static_cast<dom::CharacterData&>(*child);
                        std::string rewritten = style(text.data(), *base, context, depth);
                        if (rewritten != text.data())
                            text.set_data(rewritten);
                    }
        }
    }

private:
    // What becomes of one reference: kept as it is, removed, or replaced by `value`.
    struct Rewritten {
        enum { Keep, Remove, Replace } outcome = Keep;
        std::string value;
    };

    void reference(dom::Element& element, std::string_view ns, const std::string& value,
                   const url::UrlRecord& base, const std::shared_ptr<ResourceHandlingContext>& context,
                   int depth) {
        Rewritten r = rewrite(value, element.local_name() == "script", base, context, depth);
        if (r.outcome == Rewritten::Remove)
            element.remove_attribute_ns(ns, "href");
        else if (r.outcome == Rewritten::Replace)
            element.set_attribute_ns(ns, ns.empty() ? "href" : "xlink:href", r.value);
    }

    // The sheet an xml-stylesheet instruction links, as an element's href.
    void instruction(dom::ProcessingInstruction& pi, const url::UrlRecord& base,
                     const std::shared_ptr<ResourceHandlingContext>& context, int depth) {
        if (pi.target() != "xml-stylesheet")
            return;
        std::string data = pi.data();
        std::optional<css::PseudoAttribute> href = css::find_pseudo_attribute(data, "href");
        if (!href)
            return;
        Rewritten r = rewrite(data.substr(href->value, href->length), false, base, context, depth);
        if (r.outcome == Rewritten::Remove) // with the space before it
            data.erase(href->begin - (href->begin > 0), href->end - href->begin + (href->begin > 0));
        else if (r.outcome == Rewritten::Replace)
            data.replace(href->begin, href->end - href->begin, quoted("href", r.value));
        if (data != pi.data())
            pi.set_data(data);
    }

    // A pseudo-attribute of the value, in quotes that it doesn't hold (a reference's '"' is %22 otherwise).
    static std::string quoted(const std::string& name, std::string value) {
        if (value.find('"') == std::string::npos)
            return name + "=\"" + value + "\"";
        if (value.find('\'') == std::string::npos)
            return name + "='" + value + "'";
        for (std::size_t at; (at = value.find('"')) != std::string::npos;)
            value.replace(at, 1, "%22");
        return name + "=\"" + value + "\"";
    }

    // The references of a style sheet or a style attribute, rewritten: url(...) wherever it stands, and the
    // string that an @import names. A text whose references all stay is returned as it was.
    std::string style(const std::string& css, const url::UrlRecord& base,
                      const std::shared_ptr<ResourceHandlingContext>& context, int depth) {
        const std::string text = css::preprocess(css);
        const std::vector<css::Token> tokens = css::tokenize(text);
        std::string out;
        std::size_t copied = 0;
        bool changed = false;
        auto replace = [&](std::size_t begin, std::size_t end, const std::string& value, bool string) {
            Rewritten r = rewrite(value, false, base, context, depth);
            if (r.outcome == Rewritten::Keep)
                return;
            const std::string target = r.outcome == Rewritten::Replace ? r.value : std::string();
            out.append(text, copied, begin - copied);
            out += string ? css::serialize_string(target) : "url(" + css_url(target) + ")";
            copied = end;
            changed = true;
        };
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const css::Token& token = tokens[i];
            if (token.is(css::TokenType::Url)) {
                replace(token.begin, token.end, token.value, false);
            } else if (token.is(css::TokenType::Function) && css::iequals(token.value, "url")) {
                // url("x"): the string, then the closing parenthesis.
                std::size_t j = next_token(tokens, i);
                std::size_t close = next_token(tokens, j);
                if (tokens[j].is(css::TokenType::String) && tokens[close].is(css::TokenType::RightParen))
                    replace(token.begin, tokens[close].end, tokens[j].value, false);
            } else if (token.is(css::TokenType::AtKeyword) && css::iequals(token.value, "import")) {
                std::size_t j = next_token(tokens, i);
                if (tokens[j].is(css::TokenType::String))
                    replace(tokens[j].begin, tokens[j].end, tokens[j].value, true);
            }
        }
        if (!changed)
            return css;
        out.append(text, copied, std::string::npos);
        return out;
    }

    // The index of the first token after `i` that is not white space (the last token ends the input).
    static std::size_t next_token(const std::vector<css::Token>& tokens, std::size_t i) {
        do
            ++i;
        while (i + 1 < tokens.size() && tokens[i].is(css::TokenType::Whitespace));
        return std::min(i, tokens.size() - 1);
    }

    // A url() argument: as it is when nothing in it needs quotes, else as a string.
    static std::string css_url(const std::string& value) {
        if (!value.empty() && value.find_first_of(" \t\r\n\f()'\"\\") == std::string::npos)
            return value;
        return css::serialize_string(value);
    }

    Rewritten rewrite(const std::string& value, bool script, const url::UrlRecord& base,
                      const std::shared_ptr<ResourceHandlingContext>& context, int depth) {
        std::string text = trimmed(value);
        if (text.empty() || text[0] == '#')
            return {}; // a part of this document
        std::optional<url::UrlRecord> target = url::parse(text, &base);
        if (!target || target->scheme == "data" || target->scheme == "javascript")
            return {};
        std::optional<std::string> fragment = target->fragment;
        target->fragment.reset();
        std::string address = target->href();
        bool page = url::media_type_of_extension(address) == "image/svg+xml";
        const url::UrlRecord* root = m_root->original_url ? &m_root->original_url->record() : nullptr;
        if (!allowed(*target, root,
                     page ? m_options.page_url_restriction : m_options.resource_url_restriction))
            return {};
        ResourceHandling handling = script ? m_options.java_script : m_options.default_handling;
        if (handling == ResourceHandling::Ignore)
            return {};
        if (handling == ResourceHandling::Discard)
            return {Rewritten::Remove, {}};
        std::shared_ptr<Resource> resource = resource_of(address, text, *context, depth, page);
        if (!resource)
            return {}; // not found: the reference stays as it was
        if (handling == ResourceHandling::Embed) {
            if (resource->status != ResourceStatus::Embedded)
                resource->embed();
        } else if (resource->status != ResourceStatus::Saved) {
            m_handler.handle_resource(*resource, context.get());
        }
        std::string reference = m_handler.handle_resource_reference(*resource, context.get());
        if (fragment && resource->status == ResourceStatus::Saved)
            reference += "#" + *fragment;
        return {Rewritten::Replace, reference};
    }

    // The resource of an address, fetched once; null when it can't be read.
    std::shared_ptr<Resource> resource_of(const std::string& address, const std::string& reference,
                                          ResourceHandlingContext& context, int depth, bool page) {
        auto known = m_resources.find(address);
        if (known != m_resources.end())
            return known->second;
        auto resource = std::make_shared<Resource>(url::make_url(address), reference, nullptr);
        try {
            net::Fetched fetched = net::fetch(m_service, address);
            resource->set_content(std::string(fetched.body.begin(), fetched.body.end()));
            if (std::optional<url::MimeRecord> mime = url::parse_mime(fetched.content_type))
                resource->mime_type = std::make_shared<url::MimeType>(std::move(*mime));
        } catch (const ManagedError&) {
            resource->status = ResourceStatus::NotFound;
            m_resources.emplace(address, nullptr);
            return nullptr;
        }
        m_resources.emplace(address, resource);
        if (depth + 1 <= m_options.max_handling_depth) {
            if (page)
                nested_page(*resource, context, depth + 1);
            else if (style_sheet(*resource, address))
                nested_sheet(*resource, context, depth + 1);
        }
        return resource;
    }

    // Whether a resource is CSS by the type it was served with, else by its name.
    static bool style_sheet(const Resource& resource, const std::string& address) {
        if (resource.mime_type)
            return resource.mime_type->record().essence() == "text/css";
        return url::media_type_of_extension(address) == "text/css";
    }

    // A linked SVG document: its own resources are handled too, and it is stored as rewritten.
    void nested_page(Resource& resource, ResourceHandlingContext& context, int depth) {
        std::shared_ptr<dom::Document> nested;
        try {
            nested = dom::parse_document(resource.content(), resource.original_url->href());
        } catch (const ManagedError&) {
            return; // not markup after all: stored as it is
        }
        process(*nested, placed(resource, context), depth);
        resource.set_content(dom::serialize(*nested, true));
    }

    // A linked or imported style sheet: its own imports and url() references are handled too, against its
    // own address, and it is stored as rewritten.
    void nested_sheet(Resource& resource, ResourceHandlingContext& context, int depth) {
        std::optional<url::UrlRecord> base = url::parse(resource.original_url->href());
        if (!base)
            return;
        auto sheet = std::make_shared<ResourceHandlingContext>(placed(resource, context));
        std::string rewritten = style(resource.content(), *base, sheet, depth);
        if (rewritten != resource.content())
            resource.set_content(rewritten);
    }

    // The resource as the parent of its own references: where a file handler will put it, so that they can
    // be made relative to it.
    std::shared_ptr<Resource> placed(Resource& resource, ResourceHandlingContext& context) {
        if (auto* files = dynamic_cast<FileSystemResourceHandler*>(&m_handler))
            if (!resource.output_url)
                resource.output_url = url::make_url(
                    url::file_url(path_in_folder(files->folder(), files->output_name(resource, &context))));
        return m_resources[resource.original_url->href()];
    }

    const ResourceHandlingOptions& m_options;
    ResourceHandler& m_handler;
    const net::NetworkService* m_service;
    std::shared_ptr<Resource> m_root;
    std::map<std::string, std::shared_ptr<Resource>> m_resources;
};

const net::NetworkService* network_of(const dom::Document& document) {
    std::shared_ptr<config::Configuration> configuration = config::configuration_of(document);
    if (!configuration)
        return nullptr;
    static thread_local std::shared_ptr<net::NetworkService> keep;
    keep = configuration->service_as<net::NetworkService>("Pexalo.Svg.Services.INetworkService");
    return keep.get();
}

std::shared_ptr<Resource> root_resource(const dom::Document& document) {
    std::string address = document.document_uri().empty() ? document.base_uri() : document.document_uri();
    std::optional<url::UrlRecord> record = url::parse(address);
    return std::make_shared<Resource>(record ? std::make_shared<url::Url>(*record) : nullptr, address,
                                      nullptr);
}

// The copy that is rewritten, and its markup once the resources are handled.
std::string process_copy(const dom::Document& document, const SaveOptions& options, ResourceHandler& handler,
                         const std::shared_ptr<Resource>& root) {
    if (options.vectorize_text)
        throw NotSupported("Saving text as outlines (vectorize_text) is not supported by this runtime.");
    std::shared_ptr<dom::Document> copy =
        dom::parse_document(dom::serialize(document, true), document.base_uri());
    Walker walker(*options.resource_handling(), handler, network_of(document), root);
    const dom::LibraryEdits edits; // references inside an entity's replacement are rewritten in the copy too
    walker.process(*copy, root, 0);
    std::string markup = dom::serialize(*copy, true);
    return options.compressed() ? dom::gzip(markup) : markup;
}

} // namespace

void save_with_resources(const dom::Document& document, const std::string& path, const SaveOptions& options) {
    if (path.empty())
        throw ArgumentError("The path is empty. (Parameter 'path')");
    check_path(path);
    std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    FileSystemResourceHandler handler(absolute.substr(0, absolute.rfind('/')));
    std::shared_ptr<Resource> root = root_resource(document);
    root->output_url = url::make_url(url::file_url(absolute));
    write_file(absolute, process_copy(document, options, handler, root));
}

void save_with_resources(const dom::Document& document, ResourceHandler& handler,
                         const SaveOptions& options) {
    std::shared_ptr<Resource> root = root_resource(document);
    if (auto* files = dynamic_cast<FileSystemResourceHandler*>(&handler)) {
        check_path(files->folder());
        make_folders(files->folder());
        root->output_url =
            url::make_url(url::file_url(path_in_folder(files->folder(), files->output_name(*root, nullptr))));
    }
    root->set_content(process_copy(document, options, handler, root));
    handler.handle_resource(*root, nullptr);
}

std::string save_path_of(const url::Url& url) {
    std::string path = url::local_path_of(url.record());
    if (path.empty())
        throw NotSupported("Saving to '" + url.href() +
                           "' is not supported by this runtime: only file: URLs are.");
    return path;
}

} // namespace pexalo::standin::saving
