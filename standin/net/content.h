// Bodies of requests and responses: bytes, text in a named encoding, a stream read on first use, and
// multipart bodies made of other contents.
#pragma once

#include "standin/interop/generic/collections.h"
#include "standin/interop/streams.h"
#include "standin/net/headers.h"
#include "standin/net/text_encoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::net {

// The largest body read into memory: a response, a file or a stream beyond it is refused.
constexpr std::size_t kMaxBodyBytes = std::size_t(64) << 20;

class Content : public Object {
public:
    const TypeInfo& type() const override { return m_type; }
    const std::shared_ptr<HeaderCollection>& headers() const { return m_headers; }

    // The whole body. Kinds that read from elsewhere read once and keep what they read.
    virtual const Bytes& bytes() = 0;
    // The body as text, decoded by the character set of the content type.
    std::string text();
    // True when this content is `other` or holds it as a part, at any depth.
    bool holds(const Content& other) const;
    // The parts of a multipart content; none for the others.
    virtual std::vector<const Content*> parts() const { return {}; }

protected:
    explicit Content(const TypeInfo& type) : m_type(type), m_headers(make_content_headers()) {}

private:
    const TypeInfo& m_type;
    std::shared_ptr<HeaderCollection> m_headers;
};

class ByteArrayContent : public Content {
public:
    explicit ByteArrayContent(Bytes bytes);
    const Bytes& bytes() override { return m_bytes; }

protected:
    ByteArrayContent(const TypeInfo& type, Bytes bytes) : Content(type), m_bytes(std::move(bytes)) {}

private:
    Bytes m_bytes;
};

// Text encoded in `encoding` (default UTF-8), with the content type `media_type` (default text/plain) and
// its charset.
class StringContent : public ByteArrayContent {
public:
    StringContent(const std::string& text, const std::string& encoding, const std::string& media_type);
};

// Multipart contents nested deeper than this are refused when they are written.
constexpr int kMaxMultipartDepth = 32;

// A body read from a managed stream, from its position to its end, on first use.
class StreamContent : public Content {
public:
    explicit StreamContent(std::shared_ptr<interop::Stream> stream);
    const Bytes& bytes() override;
    void dispose() override;

private:
    std::shared_ptr<interop::Stream> m_stream;
    Bytes m_bytes;
    bool m_read = false;
};

// Parts, each with its own headers, between boundary lines.
class MultipartContent : public Content, public generic::TypedSource<abi::generic::HandleForm> {
public:
    MultipartContent(const std::string& subtype, const std::string& boundary);
    ~MultipartContent() override;
    MultipartContent(const MultipartContent&) = delete;
    MultipartContent& operator=(const MultipartContent&) = delete;
    const Bytes& bytes() override;
    std::vector<const Content*> parts() const override;

    // ArgumentNullException for null, ArgumentException for a part that would hold this content.
    void add(std::shared_ptr<Content> part);
    const std::string& boundary() const { return m_boundary; }

    std::size_t source_size() const override { return m_parts.size(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override { return m_parts[index]; }
    std::uint64_t source_version() const override { return m_version; }

protected:
    MultipartContent(const TypeInfo& type, const std::string& subtype, const std::string& boundary);

private:
    void write(Bytes& out, int depth);
    std::string m_boundary;
    std::vector<std::shared_ptr<Content>> m_parts;
    std::uint64_t m_version = 0;
    Bytes m_bytes;
};

// A form: each part carries a Content-Disposition of "form-data", with the field name and file name when
// they are given.
class MultipartFormDataContent : public MultipartContent {
public:
    explicit MultipartFormDataContent(const std::string& boundary);
    // Field and file names go into quoted parameters; CR, LF and '"' in them are written as %0D, %0A
    // and %22, as forms encode them. An empty name is refused.
    void add_field(std::shared_ptr<Content> part, const std::string* name, const std::string* file_name);
};

// A boundary of 32 random hexadecimal digits.
std::string new_boundary();

} // namespace pexalo::standin::net
