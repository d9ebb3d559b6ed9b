// Entry points of rule sets, the IAttributeSetter role and the static length formatter.
#include "standin/builder/arguments.h"
#include "standin/builder/fluent.h"
#include "standin/builder/rules.h"
#include "standin/builder/text.h"

#include "standin_api/svg.builder/IAttributeSetter.h"
#include "standin_api/svg.builder/RuleBuilder.h"
#include "standin_api/svg.builder/SVGBuilderExtensions.h"

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

ClrHandle hook::RuleBuilder_ctor_000_RuleBuilder() {
    return construct<RuleBuilder>();
}

_object* hook::RuleBuilder_call_000_Build(ClrHandle self) {
    return build_text<RuleBuilder>(self);
}

// The shared put_attribute looks for the AttributeTarget role of the object behind the handle, so
// this entry and the one of IAttributeSetter act alike, whichever the caller goes through.
void hook::RuleBuilder_call_000_Attribute(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    put_attribute(self, name, value);
}

void hook::IAttributeSetter_call_000_Attribute(ClrHandle self, const PyStringArg* name,
                                               const PyStringArg* value) {
    put_attribute(self, name, value);
}

// One unit is looked up for the whole list and written after each number without a blank, so 10
// and 20 with the unit "px" give "10px 20px". A null list is refused, while an empty one gives an
// empty text.
_object* hook::SVGBuilderExtensions_call_000_FormatSvgLengths(const VariantArg* values, std::int32_t type) {
    std::optional<std::vector<double>> numbers = read_doubles(values);
    if (!numbers)
        throw_null("values");
    const char* unit = length_unit(type);
    std::string text;
    for (double v : *numbers)
        text += (text.empty() ? "" : " ") + number(v, "values") + unit;
    return py::make_str(text);
}
