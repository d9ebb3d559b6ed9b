// Test controls: free value objects and lists made from attribute text, for the tests of the value types
// that need no document.
#include "standin/runtime/test_hooks.h"
#include "standin/svg/lists.h"

namespace pexalo::standin::svg {
namespace {

// Table of test constructors: a row pairs a name with a lambda that runs the text through a parser
// and returns a new shared object. Single values go through make_value; list rows pass the whole
// parsed sequence to the make function of their list class, together with a type object. Nothing
// here catches, so an exception from a parser reaches the caller of the row.
const TestFactory factories[] = {
    {"svg_length",
     [](const std::string& t) -> std::shared_ptr<Object> { return make_value(parse_length(t)); }},
    {"svg_angle", [](const std::string& t) -> std::shared_ptr<Object> { return make_value(parse_angle(t)); }},
    {"svg_number",
     [](const std::string& t) -> std::shared_ptr<Object> { return make_value(parse_single_number(t)); }},
    {"svg_point",
     [](const std::string& t) -> std::shared_ptr<Object> { return make_value(parse_points(t).at(0)); }},
    {"svg_rect",
     [](const std::string& t) -> std::shared_ptr<Object> { return make_value(parse_view_box(t)); }},
    {"svg_matrix",
     [](const std::string& t) -> std::shared_ptr<Object> {
         // Uses the first transform only and keeps just its matrix: "translate(5) scale(2)" gives
         // the matrix of the translation.
         return make_value(parse_transform_list(t).at(0).matrix);
     }},
    {"svg_transform",
     [](const std::string& t) -> std::shared_ptr<Object> {
         // Keeps the whole Transform, so its type and angle survive as well as the matrix.
         return make_value(parse_transform_list(t).at(0));
     }},
    {"svg_aspect_ratio",
     [](const std::string& t) -> std::shared_ptr<Object> { return make_value(parse_aspect_ratio(t)); }},
    {"svg_length_list",
     [](const std::string& t) -> std::shared_ptr<Object> {
         return LengthList::make(length_list_type(), parse_length_list(t));
     }},
    {"svg_number_list",
     [](const std::string& t) -> std::shared_ptr<Object> {
         return NumberList::make(number_list_type(), parse_number_list(t));
     }},
    {"svg_point_list",
     [](const std::string& t) -> std::shared_ptr<Object> {
         // Same parser as the svg_point row, but without at(0): "1,2 3,4" gives two points here
         // and just (1,2) there.
         return PointList::make(point_list_type(), parse_points(t));
     }},
    {"svg_transform_list",
     [](const std::string& t) -> std::shared_ptr<Object> {
         // The transforms stay separate items and are not multiplied into one matrix.
         return TransformList::make(transform_list_type(), parse_transform_list(t));
     }},
    {"svg_path_seg_list",
     [](const std::string& t) -> std::shared_ptr<Object> {
         return PathSegList::make(path_seg_list_type(), parse_path_data_strict(t));
     }},
};

} // namespace
} // namespace pexalo::standin::svg
