// Entry points of the path segments and of the segment list.
#include "standin/svg/entry_support.h"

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

extern "C" std::uint16_t pxs_F2A84858_SVGPathSeg_get_PathSegType(ClrHandle h) {
    return run("SVGPathSeg.get_PathSegType", std::uint16_t{},
               [&] { return unwrap<PathSegObject>(h)->get().type; });
}
extern "C" _object* pxs_F2A84858_SVGPathSeg_get_PathSegTypeAsLetter(ClrHandle h) {
    return run("SVGPathSeg.get_PathSegTypeAsLetter", kNoStr, [&] {
        return py::make_str(std::string(1, path_seg_letter(unwrap<PathSegObject>(h)->get().type)));
    });
}

// The parameters of the segment kinds; a segment's kind is fixed when it is made.
#define PEXALO_SVG_SEG_FLOAT(HASH, CLASS, PROP, FIELD)                                                       \
    PEXALO_SVG_FIELD(HASH, CLASS, PathSegObject, float, PROP, FIELD)
#define PEXALO_SVG_SEG_BOOL(HASH, CLASS, PROP, FIELD)                                                        \
    PEXALO_SVG_FIELD(HASH, CLASS, PathSegObject, bool, PROP, FIELD)

PEXALO_SVG_SEG_FLOAT(9203678C, SVGPathSegArcAbs, X, x)
PEXALO_SVG_SEG_FLOAT(9203678C, SVGPathSegArcAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(9203678C, SVGPathSegArcAbs, R1, r1)
PEXALO_SVG_SEG_FLOAT(9203678C, SVGPathSegArcAbs, R2, r2)
PEXALO_SVG_SEG_FLOAT(9203678C, SVGPathSegArcAbs, Angle, angle)
PEXALO_SVG_SEG_BOOL(9203678C, SVGPathSegArcAbs, LargeArcFlag, large_arc)
PEXALO_SVG_SEG_BOOL(9203678C, SVGPathSegArcAbs, SweepFlag, sweep)
PEXALO_SVG_SEG_FLOAT(09B3C30A, SVGPathSegArcRel, X, x)
PEXALO_SVG_SEG_FLOAT(09B3C30A, SVGPathSegArcRel, Y, y)
PEXALO_SVG_SEG_FLOAT(09B3C30A, SVGPathSegArcRel, R1, r1)
PEXALO_SVG_SEG_FLOAT(09B3C30A, SVGPathSegArcRel, R2, r2)
PEXALO_SVG_SEG_FLOAT(09B3C30A, SVGPathSegArcRel, Angle, angle)
PEXALO_SVG_SEG_BOOL(09B3C30A, SVGPathSegArcRel, LargeArcFlag, large_arc)
PEXALO_SVG_SEG_BOOL(09B3C30A, SVGPathSegArcRel, SweepFlag, sweep)
PEXALO_SVG_SEG_FLOAT(08AEEE5B, SVGPathSegCurvetoCubicAbs, X, x)
PEXALO_SVG_SEG_FLOAT(08AEEE5B, SVGPathSegCurvetoCubicAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(08AEEE5B, SVGPathSegCurvetoCubicAbs, X1, x1)
PEXALO_SVG_SEG_FLOAT(08AEEE5B, SVGPathSegCurvetoCubicAbs, Y1, y1)
PEXALO_SVG_SEG_FLOAT(08AEEE5B, SVGPathSegCurvetoCubicAbs, X2, x2)
PEXALO_SVG_SEG_FLOAT(08AEEE5B, SVGPathSegCurvetoCubicAbs, Y2, y2)
PEXALO_SVG_SEG_FLOAT(13378502, SVGPathSegCurvetoCubicRel, X, x)
PEXALO_SVG_SEG_FLOAT(13378502, SVGPathSegCurvetoCubicRel, Y, y)
PEXALO_SVG_SEG_FLOAT(13378502, SVGPathSegCurvetoCubicRel, X1, x1)
PEXALO_SVG_SEG_FLOAT(13378502, SVGPathSegCurvetoCubicRel, Y1, y1)
PEXALO_SVG_SEG_FLOAT(13378502, SVGPathSegCurvetoCubicRel, X2, x2)
PEXALO_SVG_SEG_FLOAT(13378502, SVGPathSegCurvetoCubicRel, Y2, y2)
PEXALO_SVG_SEG_FLOAT(1AE139D4, SVGPathSegCurvetoCubicSmoothAbs, X, x)
PEXALO_SVG_SEG_FLOAT(1AE139D4, SVGPathSegCurvetoCubicSmoothAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(1AE139D4, SVGPathSegCurvetoCubicSmoothAbs, X2, x2)
PEXALO_SVG_SEG_FLOAT(1AE139D4, SVGPathSegCurvetoCubicSmoothAbs, Y2, y2)
PEXALO_SVG_SEG_FLOAT(21A038B5, SVGPathSegCurvetoCubicSmoothRel, X, x)
PEXALO_SVG_SEG_FLOAT(21A038B5, SVGPathSegCurvetoCubicSmoothRel, Y, y)
PEXALO_SVG_SEG_FLOAT(21A038B5, SVGPathSegCurvetoCubicSmoothRel, X2, x2)
PEXALO_SVG_SEG_FLOAT(21A038B5, SVGPathSegCurvetoCubicSmoothRel, Y2, y2)
PEXALO_SVG_SEG_FLOAT(C29EBB80, SVGPathSegCurvetoQuadraticAbs, X, x)
PEXALO_SVG_SEG_FLOAT(C29EBB80, SVGPathSegCurvetoQuadraticAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(C29EBB80, SVGPathSegCurvetoQuadraticAbs, X1, x1)
PEXALO_SVG_SEG_FLOAT(C29EBB80, SVGPathSegCurvetoQuadraticAbs, Y1, y1)
PEXALO_SVG_SEG_FLOAT(79073BBD, SVGPathSegCurvetoQuadraticRel, X, x)
PEXALO_SVG_SEG_FLOAT(79073BBD, SVGPathSegCurvetoQuadraticRel, Y, y)
PEXALO_SVG_SEG_FLOAT(79073BBD, SVGPathSegCurvetoQuadraticRel, X1, x1)
PEXALO_SVG_SEG_FLOAT(79073BBD, SVGPathSegCurvetoQuadraticRel, Y1, y1)
PEXALO_SVG_SEG_FLOAT(705D5B44, SVGPathSegCurvetoQuadraticSmoothAbs, X, x)
PEXALO_SVG_SEG_FLOAT(705D5B44, SVGPathSegCurvetoQuadraticSmoothAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(6B691A3F, SVGPathSegCurvetoQuadraticSmoothRel, X, x)
PEXALO_SVG_SEG_FLOAT(6B691A3F, SVGPathSegCurvetoQuadraticSmoothRel, Y, y)
PEXALO_SVG_SEG_FLOAT(17136DB0, SVGPathSegLinetoAbs, X, x)
PEXALO_SVG_SEG_FLOAT(17136DB0, SVGPathSegLinetoAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(310A0DEC, SVGPathSegLinetoHorizontalAbs, X, x)
PEXALO_SVG_SEG_FLOAT(5A67ECFF, SVGPathSegLinetoHorizontalRel, X, x)
PEXALO_SVG_SEG_FLOAT(3CEB8273, SVGPathSegLinetoRel, X, x)
PEXALO_SVG_SEG_FLOAT(3CEB8273, SVGPathSegLinetoRel, Y, y)
PEXALO_SVG_SEG_FLOAT(254F52A0, SVGPathSegLinetoVerticalAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(CED15A15, SVGPathSegLinetoVerticalRel, Y, y)
PEXALO_SVG_SEG_FLOAT(206E8E09, SVGPathSegMovetoAbs, X, x)
PEXALO_SVG_SEG_FLOAT(206E8E09, SVGPathSegMovetoAbs, Y, y)
PEXALO_SVG_SEG_FLOAT(DBC02A46, SVGPathSegMovetoRel, X, x)
PEXALO_SVG_SEG_FLOAT(DBC02A46, SVGPathSegMovetoRel, Y, y)

PEXALO_SVG_VALUE_LIST(38919ED7, SVGPathSegList, PathSegList)

extern "C" ClrHandle pxs_38919ED7_SVGPathSegList_ctor_000_SVGPathSegList() {
    return run("SVGPathSegList.ctor", ClrHandle{},
               [&] { return make_handle(PathSegList::make(path_seg_list_type(), {})); });
}
extern "C" ClrHandle pxs_38919ED7_SVGPathSegList_ctor_001_SVGPathSegList(const VariantArg* items) {
    return run("SVGPathSegList.ctor", ClrHandle{}, [&] {
        return make_handle(PathSegList::make(
            path_seg_list_type(), values_of_enumerable<PathSeg>(items, generic::element::path_segments)));
    });
}
