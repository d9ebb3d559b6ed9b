#include "standin/rendering/for_drawing.h"

#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/dom/xml_io.h"
#include "standin/rendering/document_images.h"
#include "standin/rendering/drop_shadows.h"
#include "standin/rendering/media_styles.h"
#include "standin/rendering/sheet_rules.h"
#include "standin/rendering/values_in_error.h"
#include "standin/runtime/errors.h"

namespace pexalo::standin::rendering {

std::optional<std::string> text_for_drawing(std::string_view svg, const std::string& base, bool print) {
    if (svg.size() >= 2 && svg[0] == '\x1f' && svg[1] == '\x8b')
        return std::nullopt; // compressed: the drawing engine reads it whole
    const bool media = may_have_media(svg), images = may_name_webp_or_tiff(svg),
               values = may_have_values_in_error(svg), shadows = may_have_drop_shadows(svg);
    if (!media && !images && !values && !shadows)
        return std::nullopt;
    const dom::LibraryEdits edits; // what stands inside an entity's replacement is written as any other
    std::shared_ptr<dom::Document> document;
    try {
        document = parse_for_drawing(svg, base);
    } catch (const ManagedError&) {
        return std::nullopt;
    }
    bool changed = false;
    if (media)
        changed |= styles_for_media(*document, print);
    if (images)
        changed |= images_for_drawing(*document, base);
    if (values)
        changed |= mend_values_in_error(*document);
    if (shadows)
        changed |= drop_shadows_for_drawing(*document);
    if (!changed)
        return std::nullopt;
    // An edit inside an entity reference shows only where the reference's content is written out: the
    // engine would read the entity's unchanged declaration again.
    return dom::serialize(*document, true, true);
}

} // namespace pexalo::standin::rendering
