// Media queries (media_queries.cpp), judged for a screen of 96 px to the inch, or for print where rendering
// asks for it. Width, height, aspect ratio and orientation are judged against the viewport when its size is
// known, and taken to hold when it is not; resolution is always 1dppx. The other features are those of a
// colour bitmap device of 8 bits per component that no pointer drives and no script runs on: (color)
// holds and (monochrome), (grid), (hover) and (pointer: fine) do not. A feature that is not known, or a
// value that is not one of a feature's own, leaves a query unknown, and an unknown query matches nothing,
// negated or not; so do a media type other than "all" and the environment's own ("screen" or "print") and
// a query that does not parse. A value may be given by calc(), min(), max() or clamp().
#pragma once

#include <optional>
#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::css {

struct MediaEnvironment {
    std::optional<double> width, height; // of the viewport, in px
    bool print = false;                  // the media type is print rather than screen
};

// The viewport of a document (media_environment.cpp): the size of its outermost svg element, from its width
// and height in absolute units or its view box; unknown otherwise.
MediaEnvironment media_environment(const dom::Document* document);

// Whether one media query (lower-cased, as a media list keeps it) holds.
bool query_matches(std::string_view query, const MediaEnvironment& environment);

// Whether a feature, named in lower case as a test writes it (prefix and all), takes an integer.
bool takes_integer(std::string_view name);

// Whether one media query (lower-cased) follows the grammar; a list keeps one that does not as "not all".
bool query_parses(std::string_view query);

} // namespace pexalo::standin::css
