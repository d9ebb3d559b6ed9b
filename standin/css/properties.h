// The properties this engine knows: the CSS 2 properties (which style declarations also offer as named
// members) and the SVG presentation properties. One row each: name, whether it inherits, its initial value
// (none for a shorthand), and whether an SVG presentation attribute of the same name sets it.
#pragma once

#include <string_view>
#include <vector>

namespace pexalo::standin::css {

// The CSS 2 properties in their member order: X(MemberName, "css-name", inherited, initial).
#define PEXALO_CSS2_PROPERTIES(X)                                                                            \
    X(Azimuth, "azimuth", true, "center")                                                                    \
    X(Background, "background", false, nullptr)                                                              \
    X(BackgroundAttachment, "background-attachment", false, "scroll")                                        \
    X(BackgroundColor, "background-color", false, "transparent")                                             \
    X(BackgroundImage, "background-image", false, "none")                                                    \
    X(BackgroundPosition, "background-position", false, "0% 0%")                                             \
    X(BackgroundRepeat, "background-repeat", false, "repeat")                                                \
    X(Border, "border", false, nullptr)                                                                      \
    X(BorderCollapse, "border-collapse", true, "separate")                                                   \
    X(BorderColor, "border-color", false, nullptr)                                                           \
    X(BorderSpacing, "border-spacing", true, "0")                                                            \
    X(BorderStyle, "border-style", false, nullptr)                                                           \
    X(BorderTop, "border-top", false, nullptr)                                                               \
    X(BorderRight, "border-right", false, nullptr)                                                           \
    X(BorderBottom, "border-bottom", false, nullptr)                                                         \
    X(BorderLeft, "border-left", false, nullptr)                                                             \
    X(BorderTopColor, "border-top-color", false, "currentcolor")                                             \
    X(BorderRightColor, "border-right-color", false, "currentcolor")                                         \
    X(BorderBottomColor, "border-bottom-color", false, "currentcolor")                                       \
    X(BorderLeftColor, "border-left-color", false, "currentcolor")                                           \
    X(BorderTopStyle, "border-top-style", false, "none")                                                     \
    X(BorderRightStyle, "border-right-style", false, "none")                                                 \
    X(BorderBottomStyle, "border-bottom-style", false, "none")                                               \
    X(BorderLeftStyle, "border-left-style", false, "none")                                                   \
    X(BorderTopWidth, "border-top-width", false, "medium")                                                   \
    X(BorderRightWidth, "border-right-width", false, "medium")                                               \
    X(BorderBottomWidth, "border-bottom-width", false, "medium")                                             \
    X(BorderLeftWidth, "border-left-width", false, "medium")                                                 \
    X(BorderWidth, "border-width", false, nullptr)                                                           \
    X(Bottom, "bottom", false, "auto")                                                                       \
    X(CaptionSide, "caption-side", true, "top")                                                              \
    X(Clear, "clear", false, "none")                                                                         \
    X(Clip, "clip", false, "auto")                                                                           \
    X(Color, "color", true, "black")                                                                         \
    X(Content, "content", false, "normal")                                                                   \
    X(CounterIncrement, "counter-increment", false, "none")                                                  \
    X(CounterReset, "counter-reset", false, "none")                                                          \
    X(Cue, "cue", false, nullptr)                                                                            \
    X(CueAfter, "cue-after", false, "none")                                                                  \
    X(CueBefore, "cue-before", false, "none")                                                                \
    X(Cursor, "cursor", true, "auto")                                                                        \
    X(Direction, "direction", true, "ltr")                                                                   \
    X(Display, "display", false, "inline")                                                                   \
    X(Elevation, "elevation", true, "level")                                                                 \
    X(EmptyCells, "empty-cells", true, "show")                                                               \
    X(Float, "float", false, "none")                                                                         \
    X(Font, "font", true, nullptr)                                                                           \
    X(FontFamily, "font-family", true, "serif")                                                              \
    X(FontSize, "font-size", true, "medium")                                                                 \
    X(FontSizeAdjust, "font-size-adjust", true, "none")                                                      \
    X(FontStretch, "font-stretch", true, "normal")                                                           \
    X(FontStyle, "font-style", true, "normal")                                                               \
    X(FontVariant, "font-variant", true, "normal")                                                           \
    X(FontWeight, "font-weight", true, "normal")                                                             \
    X(GridTemplateColumns, "grid-template-columns", false, "none")                                           \
    X(GridTemplateRows, "grid-template-rows", false, "none")                                                 \
    X(GridTemplateAreas, "grid-template-areas", false, "none")                                               \
    X(Height, "height", false, "auto")                                                                       \
    X(Left, "left", false, "auto")                                                                           \
    X(LetterSpacing, "letter-spacing", true, "normal")                                                       \
    X(LineHeight, "line-height", true, "normal")                                                             \
    X(ListStyle, "list-style", true, nullptr)                                                                \
    X(ListStyleImage, "list-style-image", true, "none")                                                      \
    X(ListStylePosition, "list-style-position", true, "outside")                                             \
    X(ListStyleType, "list-style-type", true, "disc")                                                        \
    X(Margin, "margin", false, nullptr)                                                                      \
    X(MarginTop, "margin-top", false, "0")                                                                   \
    X(MarginRight, "margin-right", false, "0")                                                               \
    X(MarginBottom, "margin-bottom", false, "0")                                                             \
    X(MarginLeft, "margin-left", false, "0")                                                                 \
    X(MarkerOffset, "marker-offset", false, "auto")                                                          \
    X(Marks, "marks", false, "none")                                                                         \
    X(MaxHeight, "max-height", false, "none")                                                                \
    X(MaxWidth, "max-width", false, "none")                                                                  \
    X(MinHeight, "min-height", false, "0")                                                                   \
    X(MinWidth, "min-width", false, "0")                                                                     \
    X(Orphans, "orphans", true, "2")                                                                         \
    X(Outline, "outline", false, nullptr)                                                                    \
    X(OutlineColor, "outline-color", false, "invert")                                                        \
    X(OutlineStyle, "outline-style", false, "none")                                                          \
    X(OutlineWidth, "outline-width", false, "medium")                                                        \
    X(Overflow, "overflow", false, "visible")                                                                \
    X(Padding, "padding", false, nullptr)                                                                    \
    X(PaddingTop, "padding-top", false, "0")                                                                 \
    X(PaddingRight, "padding-right", false, "0")                                                             \
    X(PaddingBottom, "padding-bottom", false, "0")                                                           \
    X(PaddingLeft, "padding-left", false, "0")                                                               \
    X(Page, "page", true, "auto")                                                                            \
    X(PageBreakAfter, "page-break-after", false, "auto")                                                     \
    X(PageBreakBefore, "page-break-before", false, "auto")                                                   \
    X(PageBreakInside, "page-break-inside", false, "auto")                                                   \
    X(Pause, "pause", false, nullptr)                                                                        \
    X(PauseAfter, "pause-after", false, "0")                                                                 \
    X(PauseBefore, "pause-before", false, "0")                                                               \
    X(Pitch, "pitch", true, "medium")                                                                        \
    X(PitchRange, "pitch-range", true, "50")                                                                 \
    X(PlayDuring, "play-during", false, "auto")                                                              \
    X(Position, "position", false, "static")                                                                 \
    X(Quotes, "quotes", true, "none")                                                                        \
    X(Richness, "richness", true, "50")                                                                      \
    X(Right, "right", false, "auto")                                                                         \
    X(Size, "size", false, "auto")                                                                           \
    X(Speak, "speak", true, "normal")                                                                        \
    X(SpeakHeader, "speak-header", true, "once")                                                             \
    X(SpeakNumeral, "speak-numeral", true, "continuous")                                                     \
    X(SpeakPunctuation, "speak-punctuation", true, "none")                                                   \
    X(SpeechRate, "speech-rate", true, "medium")                                                             \
    X(Stress, "stress", true, "50")                                                                          \
    X(TableLayout, "table-layout", false, "auto")                                                            \
    X(TextAlign, "text-align", true, "start")                                                                \
    X(TextDecoration, "text-decoration", false, "none")                                                      \
    X(TextIndent, "text-indent", true, "0")                                                                  \
    X(TextShadow, "text-shadow", false, "none")                                                              \
    X(TextTransform, "text-transform", true, "none")                                                         \
    X(Top, "top", false, "auto")                                                                             \
    X(UnicodeBidi, "unicode-bidi", false, "normal")                                                          \
    X(VerticalAlign, "vertical-align", false, "baseline")                                                    \
    X(Visibility, "visibility", true, "visible")                                                             \
    X(VoiceFamily, "voice-family", true, "")                                                                 \
    X(Volume, "volume", true, "medium")                                                                      \
    X(WhiteSpace, "white-space", true, "normal")                                                             \
    X(Widows, "widows", true, "2")                                                                           \
    X(Width, "width", false, "auto")                                                                         \
    X(WordSpacing, "word-spacing", true, "normal")                                                           \
    X(ZIndex, "z-index", false, "auto")

// One row of the property table. It is an aggregate that build() fills by position with all four
// values, so the order of the fields is part of its contract: swapping the two bool fields would
// still compile, and would silently turn every inherited flag into a presentation flag and the
// other way round. The default values matter only to a row created with fewer values. A row owns
// no memory, since its name and initial value refer to text held elsewhere, and is therefore cheap
// to copy.
struct PropertyInfo {
    // The CSS name in lower case with hyphens, such as "border-top-width", not the member name
    // BorderTopWidth. In the rows of known_properties() it views a string literal and so stays
    // valid for the whole run; a row made from a temporary string would be left dangling. Names
    // are unique across the CSS 2 and SVG rows, so a name identifies one row. A property added to
    // both lists would appear twice, and a search from the front would find the CSS 2 row first.
    std::string_view name;
    // In CSS, an inherited property with no value of its own takes the parent's computed value,
    // and another property takes its initial value. The flag cannot be guessed from a family of
    // names: "fill-opacity" and "stroke-opacity" inherit while "opacity" and "stop-opacity" do
    // not, and "clip-rule" inherits while "clip-path" does not. A shorthand's row carries the same
    // flag as its longhands: "list-style" is true like its three parts, "margin" is false like its
    // four sides.
    bool inherited = false;
    // The value is kept as CSS text, not parsed: "0% 0%" for "background-position", "medium" for
    // "font-size". Test the pointer before making a string or a string view from it, because doing
    // so from null is undefined. Unlike the names, the text may hold capitals, as in "sRGB" or
    // "visiblePainted", so a comparison with lower-cased text has to allow for that. In an SVG
    // row, null also decides the next field, which is then false.
    const char* initial = nullptr; // null for shorthands
    // Worked out in two ways when the table is built. A CSS 2 row gets true if its name is in the
    // list of shared presentation attributes: "font-size" is there, while "width" and the "font"
    // shorthand are not. An SVG row gets true if it has an initial value, which leaves out only
    // "marker", though "marker-start", "marker-mid" and "marker-end" are all true. A new CSS 2
    // property that SVG also accepts as an attribute must be added to the shared list, since its
    // macro row has no place for this flag.
    bool presentation = false;     // also set by the SVG attribute of this name
};

// Every known property: the CSS 2 ones in member order, then the SVG ones.
const std::vector<PropertyInfo>& known_properties();
// The longhands a shorthand sets, in order; empty for a longhand.
std::vector<std::string_view> longhands_of(std::string_view shorthand);
// Whether a longhand takes the value as far as its range goes: a number, length or percentage below the
// least the property allows (a negative width, a stroke miter limit under 1) makes the declaration invalid,
// so the cascade drops it. Values inside functions (calc()) are clamped instead, and are taken.
bool in_range(std::string_view property, std::string_view value);

} // namespace pexalo::standin::css
