// Entry points of the animated value holders.
#include "standin/svg/holders.h"
#include "standin/svg/hook_support.h"

#include "standin_api/svg.datatypes/SVGAnimatedAngle.h"
#include "standin_api/svg.datatypes/SVGAnimatedBoolean.h"
#include "standin_api/svg.datatypes/SVGAnimatedEnumeration.h"
#include "standin_api/svg.datatypes/SVGAnimatedInteger.h"
#include "standin_api/svg.datatypes/SVGAnimatedLength.h"
#include "standin_api/svg.datatypes/SVGAnimatedLengthList.h"
#include "standin_api/svg.datatypes/SVGAnimatedNumber.h"
#include "standin_api/svg.datatypes/SVGAnimatedNumberList.h"
#include "standin_api/svg.datatypes/SVGAnimatedPreserveAspectRatio.h"
#include "standin_api/svg.datatypes/SVGAnimatedRect.h"
#include "standin_api/svg.datatypes/SVGAnimatedString.h"
#include "standin_api/svg.datatypes/SVGAnimatedTransformList.h"

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
namespace datatypes_hook = pexalo::hooks::svg_datatypes;

// A holder of a value class: base and animated value objects, base value set from another object.
#define PEXALO_SVG_HOLDER(MODULE, CLASS, HOLDER, VALUE)                                                      \
    ClrHandle MODULE##_hook::CLASS##_get_BaseVal(ClrHandle self) {                                           \
        return make_handle(unwrap<HOLDER>(self)->base());                                                    \
    }                                                                                                        \
    void MODULE##_hook::CLASS##_set_BaseVal(ClrHandle self, ClrHandle value) {                               \
        unwrap<HOLDER>(self)->set_base(unwrap_or_null<VALUE>(value));                                        \
    }                                                                                                        \
    ClrHandle MODULE##_hook::CLASS##_get_AnimVal(ClrHandle self) {                                           \
        return make_handle(unwrap<HOLDER>(self)->anim());                                                    \
    }

// A holder of a plain value.
#define PEXALO_SVG_PLAIN_HOLDER(MODULE, CLASS, T, IN)                                                        \
    T MODULE##_hook::CLASS##_get_BaseVal(ClrHandle self) {                                                   \
        return unwrap<AnimatedPlain<T>>(self)->base();                                                       \
    }                                                                                                        \
    void MODULE##_hook::CLASS##_set_BaseVal(ClrHandle self, T value) {                                       \
        unwrap<AnimatedPlain<T>>(self)->set_base(IN(value));                                                 \
    }                                                                                                        \
    T MODULE##_hook::CLASS##_get_AnimVal(ClrHandle self) {                                                   \
        return unwrap<AnimatedPlain<T>>(self)->anim();                                                       \
    }

namespace {
// The setter made by PEXALO_SVG_PLAIN_HOLDER sends its value through IN before set_base. For bool,
// the 16-bit codes and the 64-bit integers this identity fills that slot, so set_base receives the
// value as passed: 7 stays 7, and an enumeration code is not checked at this level.
template <class T> T same(T v) {
    return v;
}
// The IN of the float holder. It runs while the argument of set_base is being evaluated, so when
// finite throws, the cell is not written and both BaseVal and AnimVal keep their previous number.
float finite_number(float v) {
    return finite(v);
}
} // namespace

// Each use expands to three complete function definitions, hence no semicolons. HOLDER must be the
// type behind self, and VALUE must unwrap to the pointer its set_base takes: a value object for
// AnimatedValue, the list itself for AnimatedList. A null value gets as far as set_base, which
// rejects it. Assigning writes the contents into the existing base object, so a BaseVal obtained
// earlier stays the live one. The preprocessor splits arguments at commas even inside angle
// brackets, so a HOLDER with two template arguments would need an alias.
PEXALO_SVG_HOLDER(datatypes, SVGAnimatedAngle, AnimatedValue<Angle>, AngleObject)
PEXALO_SVG_HOLDER(datatypes, SVGAnimatedLength, AnimatedValue<Length>, LengthObject)
PEXALO_SVG_HOLDER(datatypes, SVGAnimatedPreserveAspectRatio, AnimatedValue<AspectRatio>, AspectRatioObject)
PEXALO_SVG_HOLDER(datatypes, SVGAnimatedRect, AnimatedValue<Rect>, RectObject)
PEXALO_SVG_HOLDER(datatypes, SVGAnimatedLengthList, AnimatedList<LengthList>, LengthList)
PEXALO_SVG_HOLDER(datatypes, SVGAnimatedNumberList, AnimatedList<NumberList>, NumberList)
PEXALO_SVG_HOLDER(datatypes, SVGAnimatedTransformList, AnimatedList<TransformList>, TransformList)

PEXALO_SVG_PLAIN_HOLDER(datatypes, SVGAnimatedBoolean, bool, same<bool>)
PEXALO_SVG_PLAIN_HOLDER(datatypes, SVGAnimatedEnumeration, std::uint16_t, same<std::uint16_t>)
PEXALO_SVG_PLAIN_HOLDER(datatypes, SVGAnimatedInteger, std::int64_t, same<std::int64_t>)
PEXALO_SVG_PLAIN_HOLDER(datatypes, SVGAnimatedNumber, float, finite_number)

// SVGAnimatedString: texts cross as Python strings.
_object* datatypes_hook::SVGAnimatedString_get_BaseVal(ClrHandle self) {
    // The holder keeps no text of its own: base() goes to the cell on each call.
    return py::make_str(unwrap<AnimatedPlain<std::string>>(self)->base());
}
void datatypes_hook::SVGAnimatedString_set_BaseVal(ClrHandle self, const PyStringArg* value) {
    // The Python argument is converted before set_base is entered, so a conversion that throws
    // leaves the cell untouched.
    unwrap<AnimatedPlain<std::string>>(self)->set_base(py::read_string(value));
}
_object* datatypes_hook::SVGAnimatedString_get_AnimVal(ClrHandle self) {
    // anim() reads the same cell as base(), so a text written through BaseVal shows up here with
    // no second copy to update.
    return py::make_str(unwrap<AnimatedPlain<std::string>>(self)->anim());
}
