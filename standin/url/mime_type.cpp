/*
 * Gives MIME types value semantics: equality and hash both rest on the serialised record and must
 * change together. Objects parsed from "Text/HTML" and "text/html" are equal and hash alike.
 */
#include "standin/url/mime_type.h"

#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_types/svg.h"

#include <functional>

namespace pexalo::standin::url {

const TypeInfo& MimeType::type() const {
    return api::pexalo_ti_30AD0B5E_MimeType();
}

bool MimeType::equals(const Object& other) const {
    auto* mime = dynamic_cast<const MimeType*>(&other);
    return mime != nullptr && mime->m_record.serialize() == m_record.serialize();
}

std::int32_t MimeType::hash_code() const {
    return static_cast<std::int32_t>(std::hash<std::string>{}(m_record.serialize()));
}

} // namespace pexalo::standin::url
