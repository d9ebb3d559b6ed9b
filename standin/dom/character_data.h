// Character data (Text, CDATA sections, comments, processing instructions) and the other leaf and
// container nodes: doctypes, fragments, shadow roots and entity references. Data is UTF-8; the offsets of
// the standard count UTF-16 code units.
#pragma once

#include "standin/dom/node.h"

namespace pexalo::standin::dom {

class CharacterData : public Node {
public:
    ~CharacterData() override;
    std::optional<std::string> node_value() const override { return data(); }
    void set_node_value(const std::optional<std::string>& value) override { set_data(value.value_or("")); }
    std::optional<std::string> text_content() const override { return data(); }
    void set_text_content(const std::optional<std::string>& value) override { set_data(value.value_or("")); }

    // Every reader of the data goes through here, which writes deferred data out first.
    const std::string& data() const {
        if (deferred_data())
            settle_data();
        return m_data;
    }
    // For a node in no tree yet: its data is what `value` writes, made when it is first read. The other
    // object must settle the data (settle_data) before it changes in a way that would change the text, if
    // anything can still read this node.
    void defer_data(std::shared_ptr<const DeferredValue> value);
    // The deferred data's source, or null.
    const DeferredValue* deferred_value() const;
    // Writes deferred data out, so that the node keeps it whatever its source does next.
    void settle_data() const;
    void set_data(std::string data) { replace_data(0, length(), data); }
    // Length and offsets in UTF-16 code units.
    std::size_t length() const;
    // The code units from `offset`, `count` of them or up to the end; IndexSizeError when `offset` is past
    // the end.
    std::u16string substring_data(std::size_t offset, std::size_t count) const;
    // Whether `offset` falls between the two halves of a surrogate pair.
    bool cuts_pair(std::size_t offset) const;
    void append_data(std::string_view data) { replace_data(length(), 0, data); }
    void insert_data(std::size_t offset, std::string_view data) { replace_data(offset, 0, data); }
    void delete_data(std::size_t offset, std::size_t count) { replace_data(offset, count, {}); }
    // IndexSizeError when `offset` is past the end; FormatException when the edit would leave half of a
    // surrogate pair.
    void replace_data(std::size_t offset, std::size_t count, std::string_view data);

    // For builders: appends without notice.
    void append_unchecked(std::string_view data) {
        settle_data();
        m_data.append(data);
    }

protected:
    CharacterData(std::weak_ptr<Document> document, std::string data)
        : Node(std::move(document)), m_data(std::move(data)) {}

private:
    std::string m_data;
};

class Text : public CharacterData {
public:
    Text(std::weak_ptr<Document> document, std::string data)
        : CharacterData(std::move(document), std::move(data)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::Text; }
    std::string node_name() const override { return "#text"; }
};

class CDataSection : public Text {
public:
    using Text::Text;
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::CDataSection; }
    std::string node_name() const override { return "#cdata-section"; }
};

class Comment : public CharacterData {
public:
    Comment(std::weak_ptr<Document> document, std::string data)
        : CharacterData(std::move(document), std::move(data)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::Comment; }
    std::string node_name() const override { return "#comment"; }
};

class ProcessingInstruction : public CharacterData {
public:
    ProcessingInstruction(std::weak_ptr<Document> document, std::string target, std::string data)
        : CharacterData(std::move(document), std::move(data)), m_target(std::move(target)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::ProcessingInstruction; }
    std::string node_name() const override { return m_target; }
    const std::string& target() const { return m_target; }

private:
    std::string m_target;
};

class DocumentType : public Node {
public:
    DocumentType(std::weak_ptr<Document> document, std::string name, std::string public_id,
                 std::string system_id, std::string internal_subset)
        : Node(std::move(document)), m_name(std::move(name)), m_public_id(std::move(public_id)),
          m_system_id(std::move(system_id)), m_internal_subset(std::move(internal_subset)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::DocumentType; }
    std::string node_name() const override { return m_name; }
    std::optional<std::string> text_content() const override { return std::nullopt; }
    void set_text_content(const std::optional<std::string>&) override {}

    const std::string& name() const { return m_name; }
    const std::string& public_id() const { return m_public_id; }
    const std::string& system_id() const { return m_system_id; }
    const std::string& internal_subset() const { return m_internal_subset; }

private:
    std::string m_name, m_public_id, m_system_id, m_internal_subset;
};

class DocumentFragment : public Node {
public:
    explicit DocumentFragment(std::weak_ptr<Document> document) : Node(std::move(document)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::DocumentFragment; }
    std::string node_name() const override { return "#document-fragment"; }
};

class ShadowRoot : public DocumentFragment {
public:
    enum class Mode : std::int32_t { Open = 0, Closed = 1 };
    ShadowRoot(std::weak_ptr<Document> document, Element* host, Mode mode)
        : DocumentFragment(std::move(document)), m_host(host), m_mode(mode) {}
    const TypeInfo& type() const override;
    Element* host() const { return m_host; }
    Mode mode() const { return m_mode; }
    void clear_host() { m_host = nullptr; }

private:
    Element* m_host;
    Mode m_mode;

    // The host keeps its shadow root, and a held shadow root keeps its host's tree.
    Node* owner_node() const override;
};

// A reference to a parsed entity; its children are the replacement text and can't be edited.
class EntityReference : public Node {
public:
    EntityReference(std::weak_ptr<Document> document, std::string name)
        : Node(std::move(document)), m_name(std::move(name)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::EntityReference; }
    std::string node_name() const override { return m_name; }
    bool read_only() const override { return true; }

private:
    std::string m_name;
};

// An entity or notation declared by a doctype.
class Entity : public Node {
public:
    struct Fields {
        std::string name, public_id, system_id, notation_name, input_encoding, xml_encoding, xml_version;
    };
    Entity(std::weak_ptr<Document> document, Fields fields)
        : Node(std::move(document)), m_fields(std::move(fields)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::Entity; }
    std::string node_name() const override { return m_fields.name; }
    bool read_only() const override { return true; }
    const Fields& fields() const { return m_fields; }

private:
    Fields m_fields;
};

class Notation : public Node {
public:
    Notation(std::weak_ptr<Document> document, std::string name, std::string public_id, std::string system_id)
        : Node(std::move(document)), m_name(std::move(name)), m_public_id(std::move(public_id)),
          m_system_id(std::move(system_id)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::Notation; }
    std::string node_name() const override { return m_name; }
    std::optional<std::string> text_content() const override { return std::nullopt; }
    void set_text_content(const std::optional<std::string>&) override {}
    bool read_only() const override { return true; }
    const std::string& public_id() const { return m_public_id; }
    const std::string& system_id() const { return m_system_id; }

private:
    std::string m_name, m_public_id, m_system_id;
};

// UTF-16 code unit counting over UTF-8 text.
std::size_t utf16_length(std::string_view utf8);
// The byte offset of the UTF-16 offset `units` (clamped to the end).
std::size_t utf8_offset(std::string_view utf8, std::size_t units);

} // namespace pexalo::standin::dom
