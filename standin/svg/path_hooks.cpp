// Entry points of the path segments and of the segment list.
#include "standin/svg/hook_support.h"

#include "standin_api/svg.paths/SVGPathSeg.h"
#include "standin_api/svg.paths/SVGPathSegArcAbs.h"
#include "standin_api/svg.paths/SVGPathSegArcRel.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoCubicAbs.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoCubicRel.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoCubicSmoothAbs.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoCubicSmoothRel.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoQuadraticAbs.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoQuadraticRel.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoQuadraticSmoothAbs.h"
#include "standin_api/svg.paths/SVGPathSegCurvetoQuadraticSmoothRel.h"
#include "standin_api/svg.paths/SVGPathSegLinetoAbs.h"
#include "standin_api/svg.paths/SVGPathSegLinetoHorizontalAbs.h"
#include "standin_api/svg.paths/SVGPathSegLinetoHorizontalRel.h"
#include "standin_api/svg.paths/SVGPathSegLinetoRel.h"
#include "standin_api/svg.paths/SVGPathSegLinetoVerticalAbs.h"
#include "standin_api/svg.paths/SVGPathSegLinetoVerticalRel.h"
#include "standin_api/svg.paths/SVGPathSegList.h"
#include "standin_api/svg.paths/SVGPathSegMovetoAbs.h"
#include "standin_api/svg.paths/SVGPathSegMovetoRel.h"

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
namespace paths_hook = pexalo::hooks::svg_paths;

std::uint16_t paths_hook::SVGPathSeg_get_PathSegType(ClrHandle self) {
    return unwrap<PathSegObject>(self)->get().type;
}
_object* paths_hook::SVGPathSeg_get_PathSegTypeAsLetter(ClrHandle self) {
    return py::make_str(std::string(1, path_seg_letter(unwrap<PathSegObject>(self)->get().type)));
}

// The parameters of the segment kinds; a segment's kind is fixed when it is made.
#define PEXALO_SVG_SEG_FLOAT(MODULE, CLASS, PROP, FIELD)                                                     \
    PEXALO_SVG_FIELD(MODULE, CLASS, PathSegObject, float, PROP, FIELD)
#define PEXALO_SVG_SEG_BOOL(MODULE, CLASS, PROP, FIELD)                                                      \
    PEXALO_SVG_FIELD(MODULE, CLASS, PathSegObject, bool, PROP, FIELD)

PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcAbs, R1, r1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcAbs, R2, r2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcAbs, Angle, angle)
PEXALO_SVG_SEG_BOOL(paths, SVGPathSegArcAbs, LargeArcFlag, large_arc)
PEXALO_SVG_SEG_BOOL(paths, SVGPathSegArcAbs, SweepFlag, sweep)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcRel, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcRel, R1, r1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcRel, R2, r2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegArcRel, Angle, angle)
PEXALO_SVG_SEG_BOOL(paths, SVGPathSegArcRel, LargeArcFlag, large_arc)
PEXALO_SVG_SEG_BOOL(paths, SVGPathSegArcRel, SweepFlag, sweep)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicAbs, X1, x1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicAbs, Y1, y1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicAbs, X2, x2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicAbs, Y2, y2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicRel, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicRel, X1, x1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicRel, Y1, y1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicRel, X2, x2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicRel, Y2, y2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothAbs, X2, x2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothAbs, Y2, y2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothRel, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothRel, X2, x2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoCubicSmoothRel, Y2, y2)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticAbs, X1, x1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticAbs, Y1, y1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticRel, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticRel, X1, x1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticRel, Y1, y1)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticSmoothAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticSmoothAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticSmoothRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegCurvetoQuadraticSmoothRel, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoHorizontalAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoHorizontalRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoRel, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoVerticalAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegLinetoVerticalRel, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegMovetoAbs, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegMovetoAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegMovetoRel, X, x)
PEXALO_SVG_SEG_FLOAT(paths, SVGPathSegMovetoRel, Y, y)

PEXALO_SVG_VALUE_LIST(paths, SVGPathSegList, PathSegList)

ClrHandle paths_hook::SVGPathSegList_ctor_000_SVGPathSegList() {
    return make_handle(PathSegList::make(path_seg_list_type(), {}));
}
ClrHandle paths_hook::SVGPathSegList_ctor_001_SVGPathSegList(const VariantArg* enumerable) {
    return make_handle(PathSegList::make(
        path_seg_list_type(), values_of_enumerable<PathSeg>(enumerable, generic::element::path_segments)));
}
