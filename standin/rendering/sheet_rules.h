// The style sheets of a document that is drawn, and their rules for the media it is drawn for, walked as
// the cascade of the document's computed style (standin/css) takes them.
#pragma once

#include "standin/css/sheets.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pexalo::standin::rendering {

// The SVG text parsed as a document whose sheets are read as the drawing engine reads them: its base is a
// file: URL where it names a local file, so that the sheets it links and imports are found; `text` when it
// is characters already (see SvgSource). Throws what the parser throws.
std::shared_ptr<dom::Document> parse_for_drawing(std::string_view svg, const std::string& base, bool text);

// Whether a sheet's rules apply for the media: it is enabled and its own media match.
bool sheet_applies(const css::StyleSheet& sheet, const css::MediaEnvironment& media);

// A rule's text with each relative address of a url() made absolute against the address of the rule's
// sheet, where CSS resolves it, for the rule to be written into a document, whose base would resolve it
// anew. A bare fragment (url(#p)) names a node of the document and stays; so does a rule of a style element.
std::string with_absolute_addresses(std::string text, const css::CssRule& rule);

// Calls `visit` for each rule that applies for the media, in order: the rules of a matching @media and of
// an @supports whose condition holds in their place, and those of a sheet imported
// for the media in the import's place where `take_in` says so; an import for the media that is not taken
// in is visited itself. Rules for other media and imports for them are passed over.
void for_each_rule(const std::vector<css::RulePtr>& rules, const css::MediaEnvironment& media,
                   const std::function<bool(const css::ImportRule&)>& take_in,
                   const std::function<void(const css::CssRule&)>& visit);

} // namespace pexalo::standin::rendering
