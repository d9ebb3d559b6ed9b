#include "standin/rendering/for_drawing.h"

#include "standin/dom/character_data.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/dom/xml_io.h"
#include "standin/rendering/document_images.h"
#include "standin/rendering/drop_shadows.h"
#include "standin/rendering/media_styles.h"
#include "standin/rendering/sheet_rules.h"
#include "standin/rendering/values_in_error.h"
#include "standin/runtime/errors.h"

#include <array>

namespace pexalo::standin::rendering {

namespace {

// A document whose declarations are not all read (it names an external subset, or its internal subset
// refers to a parameter entity, neither of which is ever loaded) may refer to entities that nothing read
// declares. The object model keeps each such reference as one that stands for nothing, where the drawing
// engine would refuse the whole text: the references are written out as what they hold.
bool may_refer_to_unread_entities(std::string_view svg) {
    const std::size_t doctype = svg.find("<!DOCTYPE");
    if (doctype == std::string_view::npos || (svg.find("SYSTEM", doctype) == std::string_view::npos &&
                                              svg.find("PUBLIC", doctype) == std::string_view::npos &&
                                              svg.find('%', doctype) == std::string_view::npos))
        return false;
    static constexpr std::array<std::string_view, 5> kPredefined{"amp;", "lt;", "gt;", "apos;", "quot;"};
    for (std::size_t at = svg.find('&', doctype); at != std::string_view::npos; at = svg.find('&', at + 1)) {
        const std::string_view rest = svg.substr(at + 1);
        if (rest.empty() || rest[0] == '#')
            continue;
        bool predefined = false;
        for (std::string_view name : kPredefined)
            predefined |= rest.starts_with(name);
        if (!predefined)
            return true;
    }
    return false;
}

// Whether the markup the parser reads may be other than the bytes show: compressed, in a two-byte
// encoding, or in the value of an entity, where a character reference may write a quote or a letter of a
// name. Every pass then looks at the parsed document.
bool hides_markup_from_a_look(std::string_view svg) {
    if (svg.size() >= 2 && ((svg[0] == '\x1f' && svg[1] == '\x8b') || svg[0] == '\0' || svg[1] == '\0' ||
                            (svg[0] == '\xfe' && svg[1] == '\xff') || (svg[0] == '\xff' && svg[1] == '\xfe')))
        return true;
    const std::size_t entity = svg.find("<!ENTITY");
    return entity != std::string_view::npos && svg.find("&#", entity) != std::string_view::npos;
}

bool reads_every_declaration(const dom::Document& document) {
    const dom::DocumentType* doctype = document.doctype();
    return doctype == nullptr || (doctype->public_id().empty() && doctype->system_id().empty() &&
                                  doctype->internal_subset().find('%') == std::string::npos);
}

} // namespace

std::optional<std::string> text_for_drawing(std::string_view svg, const std::string& base, bool print) {
    const bool unseen = hides_markup_from_a_look(svg);
    const bool media = unseen || may_have_media(svg), images = unseen || may_name_webp_or_tiff(svg),
               values = unseen || may_have_values_in_error(svg),
               shadows = unseen || may_have_drop_shadows(svg),
               unread = unseen || may_refer_to_unread_entities(svg);
    if (!media && !images && !values && !shadows && !unread)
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
    // The look saw a reference to an entity that may be undeclared: in content the tree holds it as a
    // reference to nothing, in an attribute value as written, and either is written out as the tree reads.
    if (unread && !reads_every_declaration(*document))
        changed = true;
    if (!changed)
        return std::nullopt;
    // An edit inside an entity reference shows only where the reference's content is written out: the
    // engine would read the entity's unchanged declaration again.
    return dom::serialize(*document, true, true);
}

} // namespace pexalo::standin::rendering
