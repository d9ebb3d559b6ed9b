// pexalo.graphix: drawing values that cross to and from managed code by value.
#include "standin/siblings/graphix/graphix.h"
#include "standin/siblings/common/sibling.h"

namespace {

int fill_graphix(PyObject* module) {
    return pexalo::graphix::add_color(module) < 0 ? -1 : pexalo::graphix::add_geometry(module);
}

} // namespace

PEXALO_SIBLING_INIT(graphix) {
    return pexalo::sibling::create_package("pexalo.graphix", "Colours, points, sizes and rectangles.",
                                           fill_graphix);
}
