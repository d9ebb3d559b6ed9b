#include "standin/rendering/document_images.h"

#include "standin/builder/data_uri.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/net/fetch.h"
#include "standin/rendering/device.h"
#include "standin/rendering/engine_files.h"
#include "standin/rendering/media_styles.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"
#include "standin/url/url.h"

namespace pexalo::standin::rendering {

namespace {

constexpr std::string_view kXlink = "http://www.w3.org/1999/xlink";

bool webp_or_tiff(const std::string& bytes) {
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0)
        return true;
    return bytes.size() >= 4 && (bytes.compare(0, 4, std::string("II*\0", 4)) == 0 ||
                                 bytes.compare(0, 4, std::string("MM\0*", 4)) == 0);
}

// The first bytes of a local file, as many as tell a WebP or TIFF picture.
std::string head_of(const std::string& path) {
    LocalFileReader reader(path);
    std::string head(12, '\0');
    std::size_t n = 0;
    for (std::size_t got = 1; n < head.size() && got > 0; n += got)
        got = reader.read(head.data() + n, head.size() - n);
    head.resize(n);
    return head;
}

// The picture an image reference names, when it is one the drawing engine may read and would read wrong.
std::optional<std::string> picture(const std::string& href, const std::optional<url::UrlRecord>& base,
                                   const std::string& folder) {
    std::optional<url::UrlRecord> target = url::parse(href, base ? &*base : nullptr);
    if (!target)
        return std::nullopt;
    try {
        if (target->scheme == "data")
            return std::string(
                net::fetch(static_cast<const net::NetworkService*>(nullptr), target->href()).body_chars());
        const std::string path = real_path(url::local_path_of(*target));
        if (!engine_reads(path, folder))
            return std::nullopt; // what the drawing engine wouldn't read either
        if (!webp_or_tiff(head_of(path)))
            return std::nullopt; // read whole only when it is to be given anew
        return read_local_file(path);
    } catch (const ManagedError&) {
        return std::nullopt;
    }
}

} // namespace

bool may_have_images(std::string_view svg) {
    return mentions(svg, "image");
}

bool images_for_drawing(dom::Document& document, const std::string& base) {
    const std::string folder = engine_folder(base);
    // A local base, a path too, as the file: URL of its folder, where its references resolve.
    std::optional<url::UrlRecord> base_url;
    if (url::local_path(base).empty())
        base_url = url::parse(base);
    else if (!folder.empty())
        base_url = url::parse(url::file_url(folder) + (folder.ends_with('/') ? "" : "/"));
    bool changed = false;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || element->namespace_uri() != dom::kSvgNamespace ||
            (element->local_name() != "image" && element->local_name() != "feImage"))
            continue;
        // href wins over xlink:href, as the drawing engine takes them.
        std::string_view ns = element->attribute_ns({}, "href") ? std::string_view() : kXlink;
        const std::string* href = element->attribute_ns(ns, "href");
        if (href == nullptr)
            continue;
        std::optional<std::string> bytes = picture(*href, base_url, folder);
        if (!bytes || !webp_or_tiff(*bytes))
            continue;
        try {
            render::Bytes png = render_engine().png_of(render::Bytes(bytes->begin(), bytes->end()));
            element->set_attribute_ns(
                ns, ns.empty() ? "href" : "xlink:href",
                builder::data_uri(std::vector<std::uint8_t>(png.begin(), png.end()), "image/png"));
            changed = true;
        } catch (const ManagedError&) {
            // a picture that can't be read is left to the drawing engine, which draws nothing for it
        }
    }
    return changed;
}

} // namespace pexalo::standin::rendering
