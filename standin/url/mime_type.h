// MIME types as the MIME Sniffing standard parses and serialises them, and the media type of a file name.
#pragma once

#include "standin/runtime/object.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pexalo::standin::url {

struct MimeRecord {
    std::string type;                                            // lower case
    std::string subtype;                                         // lower case
    std::vector<std::pair<std::string, std::string>> parameters; // names lower case, in order, unique

    std::string essence() const { return type + "/" + subtype; }
    std::string serialize() const;
};

// None when the text is no valid MIME type.
std::optional<MimeRecord> parse_mime(std::string_view text);

// The media type of a file name by its extension ("a/b.SVG", ".svg" or "svg"); none when it is unknown.
std::optional<std::string> media_type_of_extension(std::string_view file_name);

class MimeType : public Object {
public:
    explicit MimeType(MimeRecord record) : m_record(std::move(record)) {}
    const TypeInfo& type() const override;
    std::u16string to_string() const override { return to_u16(m_record.serialize()); }
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;

    const MimeRecord& record() const { return m_record; }

private:
    MimeRecord m_record;
};

} // namespace pexalo::standin::url
