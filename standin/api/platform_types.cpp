// get_platform_type() of the DOM object classes: the type object of the instance's runtime type, the same
// that get_type() reports, so a narrowed or a base wrapper of one object gives one answer.
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/type_object.h"

#include "standin_api/svg.collections/HTMLCollection.h"
#include "standin_api/svg.collections/NodeList.h"
#include "standin_api/svg.dom.css/CSSValue.h"
#include "standin_api/svg.dom.css/CSSValueList.h"
#include "standin_api/svg.dom.traversal.filters/NodeFilter.h"
#include "standin_api/svg.dom/DOMObject.h"

using namespace pexalo::standin;

namespace {

ClrHandle platform_type(const char* entry, ClrHandle self) {
    return guarded(entry, ClrHandle{},
                   [&] { return make_handle(std::make_shared<TypeObject>(checked_object(self)->type())); });
}

} // namespace

#define PEXALO_PLATFORM_TYPE(HASH, CLASS)                                                                    \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_call_000_GetPlatformType(ClrHandle h) {                      \
        return platform_type(#CLASS ".GetPlatformType", h);                                                  \
    }

PEXALO_PLATFORM_TYPE(D76C917C, DOMObject)
PEXALO_PLATFORM_TYPE(D9876730, CSSValue)
PEXALO_PLATFORM_TYPE(433ACBB0, CSSValueList)
PEXALO_PLATFORM_TYPE(B72F8246, NodeFilter)
PEXALO_PLATFORM_TYPE(1D84C1DA, NodeList)
PEXALO_PLATFORM_TYPE(74F4272F, HTMLCollection)
