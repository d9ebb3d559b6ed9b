// The renderers: documents, as they now stand, drawn onto a device one page each.
#pragma once

#include "standin/dom/document.h"
#include "standin/rendering/device.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace pexalo::standin::rendering {

// A renderer holds nothing: it only names the managed type it was made as.
class Renderer : public Object {
public:
    explicit Renderer(const TypeInfo& type) : m_type(type) {}
    const TypeInfo& type() const override { return m_type; }

private:
    const TypeInfo& m_type;
};

using Documents = std::vector<std::shared_ptr<dom::Document>>;

// Draws the documents one page each, in a document of the device's own unless one is open. The time limit
// is checked before each page and after the last, as a page once begun is not interrupted; a document that
// runs over writes nothing.
void render_pages(Device& device, const Documents& documents,
                  std::optional<std::chrono::steady_clock::time_point> until);

} // namespace pexalo::standin::rendering
