// The operators and the core functions that read or make strings and numbers, as XPath 1.0 defines them
// (sections 3.4, 3.5, 4.2 to 4.4), in place of libxml2's. String values come from the engine's own records,
// so a text holding a NUL keeps it: inside libxml2 a string carries each NUL as the bytes C0 80, which no
// valid UTF-8 text holds, and every function of ours reads them back.
#pragma once

#include "standin/engines/xpath/xpath_engine.h"

#include <libxml/xpath.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pexalo::standin::xpath {

// The nodes of the libxml2 copy carry the index of their record, plus one, in their private field.
inline void* record_tag(int index) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(index) + 1);
}
inline int record_index(const void* tag) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(tag)) - 1;
}

class StandardFunctions {
public:
    // `tree`: the records whose indices the libxml2 nodes carry; it must outlive the context.
    explicit StandardFunctions(const std::vector<TreeNode>& tree);
    StandardFunctions(const StandardFunctions&) = delete;
    StandardFunctions& operator=(const StandardFunctions&) = delete;

    // Makes these the functions that `ctx` calls.
    void install(xmlXPathContext* ctx);

    // The string value of a node of the libxml2 copy (XPath 1.0 section 5).
    std::string string_value(const xmlNode* node) const;

    const std::vector<TreeNode>& records() const { return m_tree; }

private:
    const std::vector<TreeNode>& m_tree;
    std::vector<int> m_end; // one past the last descendant of each record
};

// A string of libxml2's as the text it stands for.
std::string text_of(const xmlChar* string);

} // namespace pexalo::standin::xpath
