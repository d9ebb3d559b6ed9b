#include "standin/net/content.h"

#include "standin_types/svg.net.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <random>
#include <unordered_set>

namespace pexalo::standin::net {

namespace {

std::string charset_of(const HeaderCollection& headers) {
    auto type = headers.content_type();
    return type && type->char_set() ? *type->char_set() : std::string();
}

bool bchar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
}

void check_boundary(const std::string& boundary) {
    if (boundary.empty() || boundary.size() > 70 || boundary.back() == ' ' ||
        !std::all_of(boundary.begin(), boundary.end(), bchar))
        throw ArgumentError("The boundary '" + boundary +
                            "' is not 1 to 70 characters of the boundary alphabet, ending in a non-space.");
}

// What forms write for CR, LF and '"' in a field or file name.
std::string escape_form_name(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else if (c == '"')
            out += "%22";
        else if (c == '\0')
            throw ArgumentError("A form field or file name may not contain NUL characters.");
        else
            out += c;
    }
    return out;
}

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

std::string new_boundary() {
    std::random_device random;
    static const char digits[] = "0123456789abcdef";
    std::string boundary;
    for (int i = 0; i < 32; ++i)
        boundary += digits[random() % 16];
    return boundary;
}

bool Content::holds(const Content& other) const {
    // Walked with a list of its own, so that no nesting depth can exhaust the stack, and each content once:
    // a part held twice at each of n levels is reached 2^n times.
    std::vector<const Content*> pending{this};
    std::unordered_set<const Content*> seen{this};
    while (!pending.empty()) {
        const Content* content = pending.back();
        pending.pop_back();
        if (content == &other)
            return true;
        for (const Content* part : content->parts())
            if (seen.insert(part).second)
                pending.push_back(part);
    }
    return false;
}

std::string Content::text() {
    return decode_text(bytes(), charset_of(*headers()));
}

ByteArrayContent::ByteArrayContent(Bytes bytes)
    : ByteArrayContent(api::pexalo_ti_3F397821_ByteArrayContent(), std::move(bytes)) {}

StringContent::StringContent(const std::string& text, const std::string& encoding,
                             const std::string& media_type)
    : ByteArrayContent(api::pexalo_ti_D1F86CBC_StringContent(),
                       encode_text(text, encoding.empty() ? "utf-8" : encoding)) {
    auto type = std::make_shared<ContentTypeHeaderValue>(media_type.empty() ? "text/plain" : media_type);
    type->set_char_set(encoding.empty() ? "utf-8" : encoding);
    headers()->add(std::move(type));
}

StreamContent::StreamContent(std::shared_ptr<interop::Stream> stream)
    : Content(api::pexalo_ti_60CDC05A_StreamContent()), m_stream(std::move(stream)) {
    if (!m_stream)
        throw_null("content");
}

const Bytes& StreamContent::bytes() {
    if (m_read)
        return m_bytes;
    // Each read may run Python, which may dispose this content or its stream, or read the content
    // itself: the stream is held here, and all of that is looked for after every read.
    std::shared_ptr<interop::Stream> stream = m_stream;
    auto check_open = [&] {
        if (!stream || stream->disposed() || m_stream != stream)
            throw ObjectDisposed("Cannot access a closed Stream.");
    };
    check_open();
    if (!stream->can_read())
        throw NotSupported("The stream of this content does not support reading.");
    Bytes data;
    char buffer[65536];
    while (std::int32_t n = stream->read(buffer, sizeof buffer)) {
        if (m_read)
            return m_bytes; // read to its end meanwhile
        check_open();
        if (data.size() + std::size_t(n) > kMaxBodyBytes)
            throw IOError("The stream holds more than " + std::to_string(kMaxBodyBytes) + " bytes.");
        data.insert(data.end(), buffer, buffer + n);
    }
    if (m_read)
        return m_bytes;
    check_open();
    m_bytes = std::move(data);
    m_read = true;
    m_stream.reset(); // read once: the Python file is let go
    return m_bytes;
}

void StreamContent::dispose() {
    if (m_stream)
        m_stream->dispose_when_unused();
    m_stream.reset();
    Content::dispose();
}

MultipartContent::MultipartContent(const std::string& subtype, const std::string& boundary)
    : MultipartContent(api::pexalo_ti_22B42543_MultipartContent(), subtype, boundary) {}

MultipartContent::MultipartContent(const TypeInfo& type, const std::string& subtype,
                                   const std::string& boundary)
    : Content(type), m_boundary(boundary.empty() ? new_boundary() : boundary) {
    check_token(subtype, "multipart subtype");
    check_boundary(m_boundary);
    headers()->add(std::make_shared<ContentTypeHeaderValue>("multipart/" + subtype +
                                                            "; boundary=" + quote_if_needed(m_boundary)));
}

MultipartContent::~MultipartContent() {
    // Parts that die with this content are taken apart here, one level at a time, so that a deep nesting
    // does not unwind through one destructor call per level.
    std::vector<std::shared_ptr<Content>> pending = std::move(m_parts);
    while (!pending.empty()) {
        std::shared_ptr<Content> part = std::move(pending.back());
        pending.pop_back();
        auto* inner = dynamic_cast<MultipartContent*>(part.get());
        if (inner != nullptr && part.use_count() == 1) {
            for (auto& child : inner->m_parts)
                pending.push_back(std::move(child));
            inner->m_parts.clear();
        }
    }
}

std::vector<const Content*> MultipartContent::parts() const {
    std::vector<const Content*> parts;
    for (const auto& part : m_parts)
        parts.push_back(part.get());
    return parts;
}

void MultipartContent::add(std::shared_ptr<Content> part) {
    if (!part)
        throw_null("content");
    if (part->holds(*this))
        throw ArgumentError("A multipart content cannot hold itself.");
    m_parts.push_back(std::move(part));
    ++m_version;
}

const Bytes& MultipartContent::bytes() {
    Bytes out;
    write(out, 1);
    m_bytes = std::move(out);
    return m_bytes;
}

void MultipartContent::write(Bytes& out, int depth) {
    if (depth > kMaxMultipartDepth)
        throw InvalidOperation("Multipart contents are nested more than " +
                               std::to_string(kMaxMultipartDepth) + " deep.");
    // The parts as they are now: reading a part may run Python, which may add parts.
    std::vector<std::shared_ptr<Content>> parts = m_parts;
    for (const auto& part : parts) {
        append(out, "--" + m_boundary + "\r\n");
        for (const auto& field : part->headers()->fields())
            append(out, field->name() + ": " + field->value() + "\r\n");
        append(out, "\r\n");
        if (auto* inner = dynamic_cast<MultipartContent*>(part.get())) {
            inner->write(out, depth + 1);
        } else {
            const Bytes& body = part->bytes();
            if (out.size() + body.size() > kMaxBodyBytes)
                throw IOError("The multipart body grows beyond " + std::to_string(kMaxBodyBytes) + " bytes.");
            out.insert(out.end(), body.begin(), body.end());
        }
        append(out, "\r\n");
    }
    append(out, "--" + m_boundary + "--\r\n");
}

MultipartFormDataContent::MultipartFormDataContent(const std::string& boundary)
    : MultipartContent(api::pexalo_ti_C42B2A8F_MultipartFormDataContent(), "form-data", boundary) {}

void MultipartFormDataContent::add_field(std::shared_ptr<Content> part, const std::string* name,
                                         const std::string* file_name) {
    if (!part)
        throw_null("content");
    if (name != nullptr && name->empty())
        throw ArgumentError("The value cannot be an empty string. (Parameter 'name')");
    if (file_name != nullptr && file_name->empty())
        throw ArgumentError("The value cannot be an empty string. (Parameter 'fileName')");
    // Every part of a form says that it is one (RFC 7578, section 4.2); a part added without a name keeps
    // a disposition it has. The part is added first, so that a part refused leaves its headers as they were.
    std::optional<std::string> disposition;
    if (name != nullptr) {
        disposition = "form-data; name=\"" + escape_form_name(*name) + "\"";
        if (file_name != nullptr)
            *disposition += "; filename=\"" + escape_form_name(*file_name) + "\"";
    } else if (!part->headers()->find("Content-Disposition")) {
        disposition = "form-data";
    }
    add(part);
    if (disposition)
        part->headers()->set("Content-Disposition", *disposition);
}

} // namespace pexalo::standin::net
