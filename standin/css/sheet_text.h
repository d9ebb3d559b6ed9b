// The text of a style element's sheet as the element holds it: the text the sheet was read from, or its
// rules' texts one a line. An edit of a rule writes that rule's text alone, beside the others' (the pieces
// stand in two buffers, the text written last and what edits added since), and the whole text is made
// when it is read, so that an edit costs the edit, not the sheet.
#pragma once

#include "standin/dom/node.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::css {

class SheetText : public dom::DeferredValue {
public:
    explicit SheetText(std::string text) : m_text(std::move(text)) {}
    std::string text() const override { return whole(); }
    const std::string& whole() const;

    // Whether the text is known as pieces, one a rule; it is not while it is the text read.
    bool has_pieces() const { return m_has_pieces; }
    std::size_t pieces() const { return m_pieces.size(); }
    // The text as the pieces `write` gives, one a call, from now on.
    template <class Write> void write_pieces(std::size_t count, Write&& write) {
        m_text.clear();
        m_added.clear();
        m_pieces.clear();
        m_pieces.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            push(write(i));
        m_has_pieces = true;
        m_dirty = false;
    }
    // The text stays as it is, its pieces no longer known.
    void forget_pieces();
    // Edits of pieces, while they are known.
    void change(std::size_t index, std::string_view piece);
    void insert(std::size_t index, std::string_view piece);
    void remove(std::size_t index);

private:
    struct Piece {
        std::size_t offset = 0;
        std::uint32_t length = 0;
        bool added = false; // in m_added, else in m_text
    };
    void push(std::string_view piece);
    Piece add(std::string_view piece);

    mutable std::string m_text;
    mutable std::string m_added;
    mutable std::vector<Piece> m_pieces;
    mutable bool m_dirty = false; // the pieces are not m_text's lines
    bool m_has_pieces = false;
};

} // namespace pexalo::standin::css
