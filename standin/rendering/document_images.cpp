#include "standin/rendering/document_images.h"

#include "standin/builder/data_uri.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/net/fetch.h"
#include "standin/rendering/device.h"
#include "standin/rendering/engine_files.h"
#include "standin/rendering/for_drawing.h"
#include "standin/rendering/media_styles.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"
#include "standin/url/url.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_map>

namespace pexalo::standin::rendering {

namespace {

constexpr std::string_view kXlink = "http://www.w3.org/1999/xlink";

bool webp_or_tiff(std::string_view bytes) {
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP")
        return true;
    return bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4));
}

// PNG, JPEG and GIF, which the drawing engine reads as they are, told by their first bytes.
bool plain_raster(std::string_view head) {
    return head.starts_with("\x89PNG") || head.starts_with("\xff\xd8\xff") || head.starts_with("GIF8");
}

// Whether the drawing engine may read a picture as an SVG image: compressed (as an SVG image may be), named
// SVG by its media type or its file's name, markup in UTF-16 or UTF-32 (which no search for a tag finds), or
// any other picture that holds an svg tag.
bool may_be_svg(std::string_view bytes, std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (bytes.starts_with("\x1f\x8b") || lower.ends_with(".svg") || lower.ends_with(".svgz") ||
        lower.starts_with("image/svg"))
        return true;
    using namespace std::string_view_literals;
    for (std::string_view wide :
         {"\xff\xfe"sv, "\xfe\xff"sv, "\0\0\xfe\xff"sv, "<\0"sv, "\0<"sv, "\0\0\0<"sv})
        if (bytes.starts_with(wide))
            return true;
    return !plain_raster(bytes) && !webp_or_tiff(bytes) && bytes.find("<svg") != std::string_view::npos;
}

// Calls `visit` with each image and feImage element that names a picture, the namespace of the attribute
// that names it (href wins over xlink:href, as the drawing engine takes them) and its value.
template <class Visit> void for_each_image(dom::Document& document, Visit visit) {
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || element->namespace_uri() != dom::kSvgNamespace ||
            (element->local_name() != "image" && element->local_name() != "feImage"))
            continue;
        std::string_view ns = element->attribute_ns({}, "href") ? std::string_view() : kXlink;
        if (const std::string* href = element->attribute_ns(ns, "href"))
            visit(*element, ns, *href);
    }
}

// Whether a picture's first bytes begin markup, after a byte order mark and white space.
bool markup_head(std::string_view head) {
    if (head.starts_with("\xef\xbb\xbf"))
        head.remove_prefix(3);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && head[first] == '<';
}

// The first bytes of a local file, as many as tell the pictures above and an svg tag near the start.
std::string head_of(const std::string& path) {
    LocalFileReader reader(path, SIZE_MAX); // only the head is read, of a file of any size
    std::string head(4096, '\0');
    std::size_t n = 0;
    for (std::size_t got = 1; n < head.size() && got > 0; n += got)
        got = reader.read(head.data() + n, head.size() - n);
    head.resize(n);
    return head;
}

// A picture that an image reference names, when it is one the drawing engine may read and would read
// wrong: WebP and TIFF, which it can't read as they are, and SVG images, which it reads without the limits
// of the object model's parser.
struct Picture {
    std::string bytes;
    bool svg = false;
    bool unread = false; // an SVG image in a file larger than the object model reads
};

std::optional<Picture> picture(const std::string& href, const std::optional<url::UrlRecord>& base,
                               const std::string& folder) {
    std::optional<url::UrlRecord> target = url::parse(href, base ? &*base : nullptr);
    if (!target)
        return std::nullopt;
    try {
        if (target->scheme == "data") {
            net::Fetched data = net::fetch(static_cast<const net::NetworkService*>(nullptr), target->href());
            std::string bytes(data.body_chars());
            const bool svg = may_be_svg(bytes, data.content_type);
            return Picture{std::move(bytes), svg};
        }
        const std::string path = real_path(url::local_path_of(*target));
        if (!engine_reads(path, folder))
            return std::nullopt; // what the drawing engine wouldn't read either
        const std::string head = head_of(path);
        if (plain_raster(head))
            return std::nullopt; // read whole only when it is to be looked at or given anew
        std::string bytes;
        try {
            bytes = read_local_file(path);
        } catch (const ManagedError&) {
            // Too large: the object model reads no document of that file either.
            if (may_be_svg(head, path) || markup_head(head))
                return Picture{{}, true, true};
            return std::nullopt;
        }
        const bool svg = may_be_svg(bytes, path);
        return Picture{std::move(bytes), svg};
    } catch (const ManagedError&) {
        return std::nullopt;
    }
}

// A local base, a path too, as the file: URL of its folder, where its references resolve.
std::optional<url::UrlRecord> reference_base(const std::string& base, const std::string& folder) {
    if (base_path(base).empty())
        return url::parse(base);
    if (!folder.empty())
        return url::parse(url::file_url(folder) + (folder.ends_with('/') ? "" : "/"));
    return std::nullopt;
}

bool read_by_the_model(std::string_view svg);

// Whether the drawing engine would read another document for a reference (its part before '#') that the
// object model refuses; each document is looked at once however many references name it.
class RefusedDocuments {
public:
    explicit RefusedDocuments(const std::string& base)
        : m_folder(engine_folder(base)), m_base(reference_base(base, m_folder)) {}

    bool refused(std::string_view reference) {
        if (reference.empty())
            return false;
        auto [at, added] = m_seen.try_emplace(std::string(reference), false);
        if (added) {
            std::optional<Picture> other = picture(at->first, m_base, m_folder);
            at->second = other && other->svg && (other->unread || !read_by_the_model(other->bytes));
        }
        return at->second;
    }

private:
    std::string m_folder;
    std::optional<url::UrlRecord> m_base;
    std::unordered_map<std::string, bool> m_seen;
};

// The URLs of the url() functions in a value or a sheet's text, as [begin, end) of each within it.
std::vector<std::pair<std::size_t, std::size_t>> url_functions(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t at = lower.find("url("); at != std::string::npos; at = lower.find("url(", at + 4)) {
        std::size_t begin = text.find_first_not_of(" \t\r\n", at + 4);
        if (begin == std::string_view::npos)
            break;
        const char quote = text[begin] == '"' || text[begin] == '\'' ? text[begin] : ')';
        if (quote != ')')
            ++begin;
        std::size_t end = text.find(quote, begin);
        if (end == std::string_view::npos)
            end = text.size();
        if (quote == ')')
            end = std::min(end, text.find_last_not_of(" \t\r\n", end - 1) + 1);
        found.emplace_back(begin, end);
    }
    return found;
}

// `text` with each reference of `spans` (up to its '#') to a document that the model refuses written as
// one to nothing; whether any was.
bool unrefer(std::string& text, std::vector<std::pair<std::size_t, std::size_t>> spans,
             RefusedDocuments& documents) {
    bool changed = false;
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) { // from the last, so the earlier stay put
        const std::string_view reference = std::string_view(text).substr(it->first, it->second - it->first);
        const std::size_t document = std::min(reference.find('#'), reference.size());
        if (documents.refused(reference.substr(0, document))) {
            text.replace(it->first, document, "data:,");
            changed = true;
        }
    }
    return changed;
}

bool read_by_the_model(std::string_view svg) {
    try {
        refuse_past_the_limits(svg);
        return true;
    } catch (const ManagedError&) {
        return false;
    }
}

} // namespace

bool may_have_images(std::string_view svg) {
    return mentions(svg, "image");
}

bool may_refer_to_other_documents(std::string_view svg) {
    auto other = [&](std::string_view opening) {
        for (std::size_t at = svg.find(opening); at != std::string_view::npos;
             at = svg.find(opening, at + 1)) {
            const std::size_t next = svg.find_first_not_of(" \t\r\n\"'=", at + opening.size());
            if (next != std::string_view::npos && svg[next] != '#')
                return true;
        }
        return false;
    };
    return other("href") || other("url(") || other("URL(") || svg.find("&#") != std::string_view::npos;
}

bool documents_for_drawing(dom::Document& document, const std::string& base) {
    RefusedDocuments documents(base);
    bool changed = false;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr)
            continue;
        if (element->namespace_uri() == dom::kSvgNamespace && element->local_name() == "style") {
            std::string text = element->text_content().value_or("");
            if (unrefer(text, url_functions(text), documents)) {
                element->set_text_content(text);
                changed = true;
            }
            continue;
        }
        const bool image = element->local_name() == "image" || element->local_name() == "feImage";
        std::vector<std::pair<dom::QNamePtr, std::string>> edits;
        for (const dom::AttributeSlot& slot : element->attributes()) {
            std::string value = slot.value();
            auto spans = url_functions(value);
            if (slot.name().local_name == "href" && !image) // use, templates of gradients and patterns
                spans.assign(1, {0, value.size()});
            if (unrefer(value, std::move(spans), documents))
                edits.emplace_back(slot.name_ptr(), std::move(value));
        }
        for (auto& [name, value] : edits)
            element->set_attribute_ns(name->namespace_uri, name->qualified, std::move(value));
        changed |= !edits.empty();
    }
    return changed;
}

std::vector<std::string> svg_images_inside(dom::Document& image) {
    std::vector<std::string> inside;
    for_each_image(image, [&](dom::Element&, std::string_view, const std::string& href) {
        std::optional<url::UrlRecord> target = url::parse(href, nullptr);
        if (!target || target->scheme != "data")
            return;
        try {
            net::Fetched data = net::fetch(static_cast<const net::NetworkService*>(nullptr), target->href());
            if (may_be_svg(data.body_chars(), data.content_type))
                inside.emplace_back(data.body_chars());
        } catch (const ManagedError&) {
            // a data: URL that can't be read holds no picture
        }
    });
    return inside;
}

namespace {

// What an image reference is pointed at instead, if anything (see images_for_drawing).
std::optional<std::string> given_anew(const std::string& href, const std::optional<url::UrlRecord>& base,
                                      const std::string& folder) {
    std::optional<Picture> image = picture(href, base, folder);
    if (!image)
        return std::nullopt;
    if (image->svg) {
        // What the object model refuses, or an SVG image inside it refuses: drawn as nothing, as the
        // drawing engine draws a picture that it can't read.
        if (image->unread || !read_by_the_model(image->bytes))
            return "data:,";
        return std::nullopt;
    }
    if (!webp_or_tiff(image->bytes))
        return std::nullopt;
    try {
        render::Bytes png = render_engine().png_of(render::Bytes(image->bytes.begin(), image->bytes.end()));
        return builder::data_uri(std::vector<std::uint8_t>(png.begin(), png.end()), "image/png");
    } catch (const ManagedError&) {
        return std::nullopt; // a picture that can't be read is left to the drawing engine, which draws
                             // nothing for it
    }
}

} // namespace

bool images_for_drawing(dom::Document& document, const std::string& base) {
    const std::string folder = engine_folder(base);
    const std::optional<url::UrlRecord> base_url = reference_base(base, folder);
    std::unordered_map<std::string, std::optional<std::string>> seen; // each picture is looked at once
    bool changed = false;
    for_each_image(document, [&](dom::Element& element, std::string_view ns, const std::string& href) {
        auto [at, added] = seen.try_emplace(href);
        if (added)
            at->second = given_anew(href, base_url, folder);
        if (at->second) {
            element.set_attribute_ns(ns, ns.empty() ? "href" : "xlink:href", *at->second);
            changed = true;
        }
    });
    return changed;
}

} // namespace pexalo::standin::rendering
