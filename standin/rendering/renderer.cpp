// The renderers: documents, as they now stand, drawn onto a device one page each.
#include "standin/rendering/renderer.h"
#include "standin/rendering/sources.h"

namespace pexalo::standin::rendering {

// Takes a source of each document before the device is touched, so that a document that can't be
// rendered fails with nothing begun, then draws the sources in order. The first one names the
// document begun here, so the list must not be empty. A document that was open already is neither
// ended nor abandoned here, even after an error.
void render_pages(Device& device, const Documents& documents,
                  std::optional<std::chrono::steady_clock::time_point> until) {
    std::vector<SvgSource> sources;
    for (const std::shared_ptr<dom::Document>& document : documents)
        sources.push_back(document_source(*document));
    bool own_document = !device.in_document();
    if (own_document)
        device.begin_document(sources.front().name);
    try {
        for (const SvgSource& source : sources) {
            if (until && std::chrono::steady_clock::now() >= *until)
                throw TimeoutError("The rendering took longer than its timeout.");
            device.render_page(source);
        }
        if (until && std::chrono::steady_clock::now() >= *until)
            throw TimeoutError("The rendering took longer than its timeout.");
    } catch (...) {
        if (own_document)
            device.abandon_document();
        throw;
    }
    if (own_document)
        device.end_document();
}

} // namespace pexalo::standin::rendering
