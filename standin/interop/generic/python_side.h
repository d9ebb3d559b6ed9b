// Collection parameters of one element type: a managed enumerable of that type, or a Python list (kind 2),
// another sequence with a length (kind 3) or for enumerable parameters any iterable (kind 2), read element
// by element through the typed callback tables. Each element is converted by the extension with the element
// type's own argument converter; a conversion that fails leaves its Python error pending.
#pragma once

#include "standin/interop/generic/elements.h"
#include "standin/runtime/object.h"
#include "standin/runtime/python.h"

#include "bridge/abi/records.h"

#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::generic {

// An element type of collection parameters: its managed name and the positions of its typed tables in
// the table of all of them (-1 where it has none).
template <class F> struct ElementType {
    using Form = F;
    const char* name;
    int list = -1;
    int sequence = -1;
    int iter = -1;
};

namespace element {
using namespace pexalo::abi::generic;
inline constexpr ElementType<StringForm> strings{"System.String", PyList_String, PySeq_String, PyIter_String};
inline constexpr ElementType<FloatForm> floats{"System.Single", PyList_Float, PySeq_Float};
inline constexpr ElementType<DoubleForm> doubles{"System.Double", PyList_Double, PySeq_Double};
inline constexpr ElementType<ObjectForm> objects{"System.Object", PyList_Object, PySeq_Object};
inline constexpr ElementType<PointFForm> points{"Pexalo.Graphix.PointF", PyList_PointF, PySeq_PointF,
                                                PyIter_PointF};
inline constexpr ElementType<InterfaceForm> interpolation_colors{
    "Pexalo.Svg.Drawing.IInterpolationColor", PyList_IInterpolationColor, PySeq_IInterpolationColor};
inline constexpr ElementType<HandleForm> transforms{"Pexalo.Svg.DataTypes.SVGTransform", -1, -1,
                                                    PyIter_SVGTransform};
inline constexpr ElementType<HandleForm> path_segments{"Pexalo.Svg.Paths.SVGPathSeg", -1, -1,
                                                       PyIter_SVGPathSeg};
inline constexpr ElementType<HandleForm> css_values{"Pexalo.Svg.Dom.Css.CSSValue", PyList_CSSValue,
                                                    PySeq_CSSValue, PyIter_CSSValue};
inline constexpr ElementType<HandleForm> documents{"Pexalo.Svg.SVGDocument", PyList_SVGDocument,
                                                   PySeq_SVGDocument};
} // namespace element

// What a parameter is typed as decides how a Python object of kind 2 is read: an enumerable takes any
// iterable, an array or list takes a Python list.
enum class Parameter { Enumerable, Array };

// The elements of a collection argument that is not null: a managed collection whose type is an enumerable
// of the element type, or a Python collection read now. A Python sequence ends at its length or at the
// first index it has no item for, whichever comes first. A failed conversion throws PythonErrorPending.
template <class F>
std::vector<typename Managed<F>::Value> read_elements(const VariantArg& arg, const ElementType<F>& element,
                                                      Parameter parameter);

// The texts of a string collection argument that is not null. A null item is refused with
// ArgumentNullException naming `parameter`, and a text with a lone surrogate as a plain string argument is.
std::vector<std::string> read_texts(const VariantArg& arg, Parameter shape, const char* parameter);

} // namespace pexalo::standin::generic
