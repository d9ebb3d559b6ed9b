// Entry points of the animated value holders.
#include "standin/svg/entry_support.h"
#include "standin/svg/holders.h"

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

// A holder of a value class: base and animated value objects, base value set from another object.
#define PEXALO_SVG_HOLDER(HASH, CLASS, HOLDER, VALUE)                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_get_BaseVal(ClrHandle h) {                                   \
        return run(#CLASS ".get_BaseVal", ClrHandle{},                                                       \
                   [&] { return make_handle(unwrap<HOLDER>(h)->base()); });                                  \
    }                                                                                                        \
    extern "C" void pxs_##HASH##_##CLASS##_set_BaseVal(ClrHandle h, ClrHandle v) {                           \
        run(#CLASS ".set_BaseVal", [&] { unwrap<HOLDER>(h)->set_base(unwrap_or_null<VALUE>(v)); });          \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_get_AnimVal(ClrHandle h) {                                   \
        return run(#CLASS ".get_AnimVal", ClrHandle{},                                                       \
                   [&] { return make_handle(unwrap<HOLDER>(h)->anim()); });                                  \
    }

// A holder of a plain value.
#define PEXALO_SVG_PLAIN_HOLDER(HASH, CLASS, T, FAILED, IN)                                                  \
    extern "C" T pxs_##HASH##_##CLASS##_get_BaseVal(ClrHandle h) {                                           \
        return run(#CLASS ".get_BaseVal", T(FAILED), [&] { return unwrap<AnimatedPlain<T>>(h)->base(); });   \
    }                                                                                                        \
    extern "C" void pxs_##HASH##_##CLASS##_set_BaseVal(ClrHandle h, T v) {                                   \
        run(#CLASS ".set_BaseVal", [&] { unwrap<AnimatedPlain<T>>(h)->set_base(IN(v)); });                   \
    }                                                                                                        \
    extern "C" T pxs_##HASH##_##CLASS##_get_AnimVal(ClrHandle h) {                                           \
        return run(#CLASS ".get_AnimVal", T(FAILED), [&] { return unwrap<AnimatedPlain<T>>(h)->anim(); });   \
    }

namespace {
template <class T> T same(T v) {
    return v;
}
float finite_number(float v) {
    return finite(v);
}
} // namespace

PEXALO_SVG_HOLDER(A5C2B7F9, SVGAnimatedAngle, AnimatedValue<Angle>, AngleObject)
PEXALO_SVG_HOLDER(40D5BD22, SVGAnimatedLength, AnimatedValue<Length>, LengthObject)
PEXALO_SVG_HOLDER(756F0F78, SVGAnimatedPreserveAspectRatio, AnimatedValue<AspectRatio>, AspectRatioObject)
PEXALO_SVG_HOLDER(B41B2140, SVGAnimatedRect, AnimatedValue<Rect>, RectObject)
PEXALO_SVG_HOLDER(EA057267, SVGAnimatedLengthList, AnimatedList<LengthList>, LengthList)
PEXALO_SVG_HOLDER(9D86160E, SVGAnimatedNumberList, AnimatedList<NumberList>, NumberList)
PEXALO_SVG_HOLDER(9AA6FEBB, SVGAnimatedTransformList, AnimatedList<TransformList>, TransformList)

PEXALO_SVG_PLAIN_HOLDER(C8BE7350, SVGAnimatedBoolean, bool, false, same<bool>)
PEXALO_SVG_PLAIN_HOLDER(6D26E478, SVGAnimatedEnumeration, std::uint16_t, 0, same<std::uint16_t>)
PEXALO_SVG_PLAIN_HOLDER(3A26C0BD, SVGAnimatedInteger, std::int64_t, 0, same<std::int64_t>)
PEXALO_SVG_PLAIN_HOLDER(9764532B, SVGAnimatedNumber, float, 0, finite_number)

// SVGAnimatedString: texts cross as Python strings.
extern "C" _object* pxs_49301A6D_SVGAnimatedString_get_BaseVal(ClrHandle h) {
    return run("SVGAnimatedString.get_BaseVal", kNoStr,
               [&] { return py::make_str(unwrap<AnimatedPlain<std::string>>(h)->base()); });
}
extern "C" void pxs_49301A6D_SVGAnimatedString_set_BaseVal(ClrHandle h, const PyStringArg* v) {
    run("SVGAnimatedString.set_BaseVal",
        [&] { unwrap<AnimatedPlain<std::string>>(h)->set_base(py::read_string(v)); });
}
extern "C" _object* pxs_49301A6D_SVGAnimatedString_get_AnimVal(ClrHandle h) {
    return run("SVGAnimatedString.get_AnimVal", kNoStr,
               [&] { return py::make_str(unwrap<AnimatedPlain<std::string>>(h)->anim()); });
}
