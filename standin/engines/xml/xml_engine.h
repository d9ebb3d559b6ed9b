// The XML engine: parses markup into events for a sink over libxml2, and writes markup from events.
// Plain C++ types only; failures are ManagedError types (malformed input is an XmlException naming its
// line).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::xml {

struct XmlAttribute {
    std::string_view namespace_uri; // empty for none
    std::string_view prefix;        // empty for none
    std::string_view local_name;
    std::string_view value;
};

// Receives a parsed document in document order. Namespace declarations arrive as attributes in the
// xmlns namespace, before the element's other attributes and in source order. The names of elements and
// attributes (namespace, prefix and local name) stay where they are, unchanged, until the parse ends, so
// that a name seen again at the same place is the same name; values and texts last for the call alone.
class XmlSink {
public:
    virtual ~XmlSink() = default;
    virtual void doctype(std::string_view name, std::string_view public_id, std::string_view system_id,
                         std::string_view internal_subset) = 0;
    virtual void start_element(std::string_view namespace_uri, std::string_view prefix,
                               std::string_view local_name, const std::vector<XmlAttribute>& attributes) = 0;
    virtual void end_element() = 0;
    virtual void text(std::string_view data) = 0;
    virtual void cdata(std::string_view data) = 0;
    virtual void comment(std::string_view data) = 0;
    virtual void processing_instruction(std::string_view target, std::string_view data) = 0;
    // An entity reference kept as such; its replacement follows as ordinary events, then end_entity().
    virtual void start_entity(std::string_view name) = 0;
    virtual void end_entity() = 0;
    // The declaration's version and standalone flag (-1 when not given), and the encoding that the content
    // is read in: its preferred name (IANA's), "UTF-8" for text already decoded.
    virtual void declaration(std::string_view version, std::string_view encoding, int standalone) = 0;
};

struct ParseLimits {
    std::size_t max_depth = 256; // element nesting
    // Bytes of entity replacement handed to the sink, each node of it counted as 64 bytes beyond its text.
    std::size_t max_expansion = 1u << 24;
    std::size_t max_decompressed = std::size_t(64) << 20; // bytes of gzip content inflated; whole MiB
    std::size_t max_text = 10000000; // bytes of one text node or CDATA section, as of an attribute's value
    // Attributes of one element, defaults among them; as many namespace declarations in scope, and as many
    // attributes that the document type declares for one element.
    std::size_t max_attributes = std::size_t(1) << 16;
    // The bytes are text already decoded (UTF-8): an encoding the declaration names is ignored.
    bool utf8_text = false;
};

// Content that a parse reads piece by piece as it goes (a file, say), so that it is never held whole.
class XmlInput {
public:
    virtual ~XmlInput() = default;
    // Reads up to `size` bytes into `buffer`; 0 at the end. A failure is raised, and the parse raises it.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Content held in memory.
class MemoryXmlInput : public XmlInput {
public:
    explicit MemoryXmlInput(std::string_view bytes) : m_rest(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(m_rest.size(), size);
        std::memcpy(buffer, m_rest.data(), count);
        m_rest.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_rest;
};

// Where a writer hands its markup as it goes, in pieces of about a megabyte, so that a large document is
// never held whole.
class XmlOutput {
public:
    virtual ~XmlOutput() = default;
    virtual void write(std::string_view markup) = 0;
};

// Writes markup; every call escapes what it is given. finish() returns the whole text (or, with an output,
// hands it the rest and returns nothing). An element's name must live until its end_element().
class XmlWriter {
public:
    virtual ~XmlWriter() = default;
    virtual void doctype(std::string_view name, std::string_view public_id, std::string_view system_id,
                         std::string_view internal_subset) = 0;
    virtual void start_element(const std::string& qualified_name) = 0;
    virtual void attribute(const std::string& qualified_name, const std::string& value) = 0;
    virtual void end_element() = 0;
    virtual void text(const std::string& data) = 0;
    virtual void cdata(std::string_view data) = 0;
    virtual void comment(const std::string& data) = 0;
    virtual void processing_instruction(const std::string& target, const std::string& data) = 0;
    virtual void entity_reference(std::string_view name) = 0;
    virtual std::string finish() = 0;
};

class XmlEngine {
public:
    virtual ~XmlEngine() = default;
    // Parses what `input` holds (gzip-compressed content is recognised by its header), reading it as it
    // goes. Nothing outside it is ever read: external entities and DTDs are neither loaded nor expanded.
    // A failure of the input is raised before any error of the markup.
    virtual void parse(XmlInput& input, XmlSink& sink, const ParseLimits& limits) = 0;
    void parse(std::string_view bytes, XmlSink& sink, const ParseLimits& limits) {
        MemoryXmlInput input(bytes);
        parse(input, sink, limits);
    }
    // A writer, starting with the XML declaration when `declaration` is set; `output` may be null.
    virtual std::unique_ptr<XmlWriter> writer(bool declaration, std::string_view version, int standalone,
                                              XmlOutput* output) = 0;
    virtual std::string gzip(std::string_view data) = 0;
};

} // namespace pexalo::standin::xml
