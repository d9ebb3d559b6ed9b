/*
 * Turns a file path or SVG text into an SvgSource, which carries the data, the base for its
 * references and a name, and draws a list of such sources onto one device. A conversion settles
 * the options first, then begins the document, renders the sources in order and ends it. An
 * exception from a page leaves before end_document is reached.
 */
#include "standin/rendering/conversion.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/local_files.h"
#include "standin/url/scheme.h"
#include "standin_types/svg.saving.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace pexalo::standin::rendering {

namespace {

// Resolves symbolic links as well as relative parts. When realpath fails, the path is returned as
// given.
std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

// Cuts at the last dot only, and keeps a name whose sole dot comes first: "/a/b.tar.svg" gives
// "b.tar", ".svg" stays ".svg".
std::string stem(const std::string& path) {
    auto slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

} // namespace

SvgSource source_from_path(const std::string& path) {
    if (path.empty())
        throw ArgumentError("The path is empty. (Parameter 'path')");
    std::string text = read_local_file(path);
    SvgSource source;
    source.data = std::move(text);
    source.base = absolute(path);
    source.name = stem(path);
    return source;
}

SvgSource source_from_content(std::string content, const std::string& base_uri) {
    SvgSource source;
    source.data = std::move(content);
    source.base = base_uri;
    // A plain path that names a folder is that folder, as if written with its final slash; an address
    // resolves as URLs do, "file:///a/b" against the folder /a.
    struct stat info {};
    // The test for a zero byte comes before stat, which would read the path only up to that byte
    // and could find a different folder. With the slash added, "c.png" against the folder /a/b
    // resolves to /a/b/c.png and not /a/c.png.
    if (!base_uri.empty() && !base_uri.ends_with('/') && !url::has_scheme(base_uri) &&
        base_uri.find('\0') == std::string::npos && ::stat(base_uri.c_str(), &info) == 0 &&
        S_ISDIR(info.st_mode))
        source.base += '/';
    return source;
}

// Each case must set opts, whose type is read after the switch. The first source names the
// document; an empty list still begins and ends one, named "document".
void convert(const std::vector<SvgSource>& sources, Device::Kind kind, ClrHandle options, OutputSink sink) {
    std::shared_ptr<RenderingOptions> opts;
    const TypeInfo* context = nullptr;
    switch (kind) {
    case Device::Kind::Image:
        opts = options ? unwrap<RenderingOptions>(options)
                       : std::make_shared<RenderingOptions>(api::pexalo_ti_F07B8C0E_ImageSaveOptions());
        break;
    case Device::Kind::Pdf:
        opts = options ? unwrap<RenderingOptions>(options)
                       : std::make_shared<RenderingOptions>(api::pexalo_ti_3550DD75_PdfSaveOptions());
        break;
    case Device::Kind::Xps:
        opts = options ? unwrap<RenderingOptions>(options)
                       : std::make_shared<RenderingOptions>(api::pexalo_ti_BC176465_XpsSaveOptions());
        break;
    }
    context = &opts->type();
    Device device(opts->type(), kind, opts, std::move(sink), *context);
    device.begin_document(sources.empty() ? "document" : sources.front().name);
    for (const SvgSource& source : sources)
        device.render_page(source);
    device.end_document();
}

} // namespace pexalo::standin::rendering
