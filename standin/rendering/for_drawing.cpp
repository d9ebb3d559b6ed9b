#include "standin/rendering/for_drawing.h"

#include "standin/dom/character_data.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/dom/xml_io.h"
#include "standin/engines/xml/xml_engine.h"
#include "standin/rendering/clipped_clip_paths.h"
#include "standin/rendering/document_images.h"
#include "standin/rendering/drop_shadows.h"
#include "standin/rendering/media_styles.h"
#include "standin/rendering/pattern_tiles.h"
#include "standin/rendering/sheet_rules.h"
#include "standin/rendering/singular_transforms.h"
#include "standin/rendering/values_in_error.h"
#include "standin/rendering/view_boxes.h"
#include "standin/runtime/errors.h"
#include "standin/svg/text.h"

#include <algorithm>
#include <array>
#include <cctype>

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

bool compressed(std::string_view svg) {
    return svg.size() >= 2 && svg[0] == '\x1f' && svg[1] == '\x8b';
}

std::string_view without_bom(std::string_view svg) {
    return svg.starts_with("\xef\xbb\xbf") ? svg.substr(3) : svg;
}

// The value that the XML declaration at the start of `svg` gives `name` (version, encoding); empty when it
// gives none.
std::string_view declared(std::string_view svg, std::string_view name) {
    if (!svg.starts_with("<?xml"))
        return {};
    const std::string_view declaration = svg.substr(0, svg.find("?>"));
    std::size_t at = declaration.find(name);
    if (at == std::string_view::npos)
        return {};
    at = declaration.find_first_of("\"'", at);
    if (at == std::string_view::npos)
        return {};
    const std::size_t end = declaration.find(declaration[at], at + 1);
    return end == std::string_view::npos ? std::string_view() : declaration.substr(at + 1, end - at - 1);
}

std::string upper(std::string_view text) {
    std::string out;
    for (char c : text)
        out += char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool is_utf8(std::string_view encoding) {
    const std::string name = upper(encoding);
    return name.empty() || name == "UTF-8" || name == "UTF8";
}

// Whether an encoding writes every character of markup as the ASCII byte it looks like, and no byte that
// looks like one as part of another character: UTF-8, ASCII, and the ISO and Windows single-byte sets.
// Any other (UTF-7, EBCDIC, the multi-byte sets of East Asia) may spell a quote or a name otherwise.
bool shows_markup(std::string_view encoding) {
    const std::string name = upper(encoding);
    return is_utf8(name) || name == "US-ASCII" || name == "ASCII" || name.starts_with("ISO-8859-") ||
           name.starts_with("ISO8859-") || name.starts_with("WINDOWS-125") || name.starts_with("CP125");
}

// The object model reads a document declared XML 1.1 as 1.0 (libxml2 knows no other), where the drawing
// engine refuses it.
bool is_xml_10(std::string_view version) {
    return version.empty() || version == "1.0";
}

// Whether the markup the parser reads may be other than the bytes show: compressed; in another encoding
// than one whose bytes are the characters of markup (UTF-16 and UTF-32 hold zero bytes, EBCDIC starts with
// no '<'); in the value of an entity, where a character reference may write a quote or a letter of a
// name; or in a default that an attribute list declares, which every element it names takes without
// writing it; or declared XML 1.1. Every pass then looks at the parsed document.
bool hides_markup_from_a_look(std::string_view svg) {
    if (compressed(svg) || svg.find('\0') != std::string_view::npos)
        return true;
    const std::string_view text = without_bom(svg);
    if (!text.empty() && text[0] != '<' && !svg::is_space(text[0]))
        return true;
    if (!shows_markup(declared(text, "encoding")) || svg.find("<!ATTLIST") != std::string_view::npos ||
        !is_xml_10(declared(text, "version")))
        return true;
    const std::size_t entity = svg.find("<!ENTITY");
    return entity != std::string_view::npos && svg.find("&#", entity) != std::string_view::npos;
}

// Whether a look at `svg` can tell that the object model reads it inside every limit of its parser, so
// that the drawing engine may have it without a parse. Its bytes are few enough that no text or value
// can pass 10,000,000 bytes even decoded (a byte is at most three of UTF-8), nor an element hold more
// than 65,536 attributes (each takes at least five, as in ` a=""`); it holds no more '<' than the levels
// that elements may nest; and it declares no entity (a few bytes can expand to gigabytes). Its bytes show its
// markup, so that the look sees every tag and declaration: it is not compressed, and it declares no
// attribute defaults, which each element of the name takes again.
// Any other text is read by the model's parser first, and drawn only if that reads it.
bool inside_the_limits(std::string_view svg) {
    static constexpr xml::ParseLimits kLimits{};
    static_assert(5 * kLimits.max_attributes * 3 <= kLimits.max_text);
    if (svg.size() > 5 * kLimits.max_attributes || hides_markup_from_a_look(svg) ||
        svg.find("<!ENTITY") != std::string_view::npos)
        return false;
    std::size_t tags = 0;
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1))
        if (++tags > kLimits.max_depth)
            return false;
    return true;
}

// An entity that the internal subset declares as a file (SYSTEM or PUBLIC) is no more read than an
// external subset: its references hold nothing, and the engine would refuse them as undeclared.
bool reads_every_declaration(const dom::Document& document) {
    const dom::DocumentType* doctype = document.doctype();
    if (doctype == nullptr)
        return true;
    const std::string& subset = doctype->internal_subset();
    return doctype->public_id().empty() && doctype->system_id().empty() &&
           subset.find('%') == std::string::npos && subset.find("SYSTEM") == std::string::npos &&
           subset.find("PUBLIC") == std::string::npos;
}

} // namespace

namespace {

// How deep SVG images may hold SVG images as data: URLs: each is parsed whole.
constexpr int kImageNesting = 16;

// Whether an SVG image may hold SVG images as data: URLs, which the drawing engine reads with it: it names
// an image, and "data:" or a character reference, which may spell it.
bool may_hold_images(std::string_view svg) {
    return hides_markup_from_a_look(svg) ||
           (may_have_images(svg) && (mentions(svg, "data:") || svg.find("&#") != std::string_view::npos));
}

void refuse_past_the_limits(std::string_view svg, int depth) {
    const bool holds = may_hold_images(svg);
    if (inside_the_limits(svg) && !holds)
        return;
    std::vector<std::string> images;
    try {
        if (!holds) {
            dom::read_through(svg, false);
            return;
        }
        images = svg_images_inside(*dom::parse_document(svg, {}));
    } catch (const ManagedError& error) {
        throw FormatError("The SVG document can't be read: " + error.message());
    }
    if (!images.empty() && depth == kImageNesting)
        throw FormatError("The SVG document can't be read: its SVG images nest deeper than " +
                          std::to_string(kImageNesting) + " levels.");
    for (const std::string& image : images)
        refuse_past_the_limits(image, depth + 1);
}

} // namespace

void refuse_past_the_limits(std::string_view svg) {
    refuse_past_the_limits(svg, 0);
}

std::optional<std::string> text_for_drawing(std::string_view svg, const std::string& base, bool text,
                                            bool print, Tiles tiles) {
    // Characters whose declaration names another encoding: the engine would decode their bytes as that.
    const bool redeclared = text && !is_utf8(declared(without_bom(svg), "encoding"));
    const bool unseen = redeclared || hides_markup_from_a_look(svg);
    const bool media = unseen || may_have_media(svg), images = unseen || may_have_images(svg),
               documents = unseen || may_refer_to_other_documents(svg),
               values = unseen || may_have_values_in_error(svg),
               shadows = unseen || may_have_drop_shadows(svg),
               singular = unseen || may_have_singular_transforms(svg),
               views = unseen || may_have_disabling_view_boxes(svg),
               clips = unseen || may_have_clipped_clip_paths(svg),
               unread = unseen || may_refer_to_unread_entities(svg);
    const bool inside = inside_the_limits(svg);
    const dom::LibraryEdits edits; // what stands inside an entity's replacement is written as any other
    std::shared_ptr<dom::Document> document;
    try {
        if (!media && !images && !documents && !values && !shadows && !singular && !views && !clips &&
            !unread && tiles == Tiles::AsTheyStand) {
            if (!inside)
                dom::read_through(svg, text);
            return std::nullopt;
        }
        document = parse_for_drawing(svg, base, text);
    } catch (const ManagedError& error) {
        // The drawing engine reports a text that it can't read either, but without the parser's limits: it
        // inflates compressed content without bound (1 MB can ask the drawing host for gigabytes) and
        // works for a minute on a text node of 50 MB before it fails.
        if (!inside)
            throw FormatError("The SVG document can't be read: " + error.message());
        return std::nullopt;
    }
    bool changed = redeclared || !is_xml_10(document->xml_version());
    if (media)
        changed |= styles_for_media(*document, print);
    if (images)
        changed |= images_for_drawing(*document, base);
    if (documents)
        changed |= documents_for_drawing(*document, base);
    if (values)
        changed |= mend_values_in_error(*document);
    if (shadows)
        changed |= drop_shadows_for_drawing(*document);
    if (singular)
        changed |= singular_transforms_for_drawing(*document);
    if (views)
        changed |= view_boxes_for_drawing(*document);
    if (clips)
        changed |= clipped_clip_paths_for_drawing(*document);
    if (tiles == Tiles::Cut)
        changed |= cut_pattern_tiles(*document);
    else if (tiles == Tiles::Disabled)
        changed |= disable_patterns(*document);
    // The look saw a reference to an entity that may be undeclared: in content the tree holds it as a
    // reference to nothing, in an attribute value as written, and either is written out as the tree reads.
    if (unread && !reads_every_declaration(*document))
        changed = true;
    if (!changed)
        return std::nullopt;
    // An edit inside an entity reference shows only where the reference's content is written out: the
    // engine would read the entity's unchanged declaration again. A declaration of XML 1.1 is left out.
    return dom::serialize(*document, is_xml_10(document->xml_version()), true);
}

} // namespace pexalo::standin::rendering
