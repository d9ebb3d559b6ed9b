/*
 * Joins a sheet's text from pieces held in two buffers, at the latest when it is read. An edit
 * appends its piece to m_added and marks the text dirty; whole() then writes the pieces, in order
 * and one a line, into a fresh m_text and points them there. As add() sets the mark whenever it
 * fills m_added, a text that is not dirty has nothing waiting there.
 */
#include "standin/css/sheet_text.h"

#include <limits>
#include <stdexcept>

namespace pexalo::standin::css {

namespace {
std::uint32_t piece_length(std::string_view piece) {
    if (piece.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A rule's text is too long.");
    return std::uint32_t(piece.size());
}
} // namespace

const std::string& SheetText::whole() const {
    if (!m_dirty)
        return m_text;
    std::size_t size = m_pieces.empty() ? 0 : m_pieces.size() - 1;
    for (const Piece& p : m_pieces)
        size += p.length;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        Piece& p = m_pieces[i];
        if (i > 0)
            text += '\n';
        const std::size_t offset = text.size();
        // Pieces still point into the old m_text here, so the new text is built apart and takes
        // its place after the loop.
        text.append(p.added ? m_added : m_text, p.offset, p.length);
        p = Piece{offset, p.length, false};
    }
    m_text = std::move(text);
    m_added.clear();
    m_dirty = false;
    return m_text;
}

void SheetText::forget_pieces() {
    whole();
    m_has_pieces = false;
    m_pieces.clear();
}

void SheetText::push(std::string_view piece) {
    if (!m_pieces.empty())
        m_text += '\n';
    m_pieces.push_back(Piece{m_text.size(), piece_length(piece), false});
    m_text += piece;
}

// What edits add stands in a buffer of its own, made part of the text again once it outgrows it, so that
// the space edits take stays within the text's size.
SheetText::Piece SheetText::add(std::string_view piece) {
    const std::uint32_t length = piece_length(piece);
    // whole() empties m_added, so the offset below must be taken after it. A 5000-byte piece added
    // to an empty sheet passes through here first.
    if (m_added.size() + piece.size() > m_text.size() + 4096)
        whole();
    Piece p{m_added.size(), length, true};
    m_added += piece;
    m_dirty = true;
    return p;
}

void SheetText::change(std::size_t index, std::string_view piece) {
    m_pieces.at(index) = add(piece);
}

void SheetText::insert(std::size_t index, std::string_view piece) {
    if (index > m_pieces.size())
        throw std::out_of_range("No such rule.");
    const Piece p = add(piece);
    m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(index), p);
}

void SheetText::remove(std::size_t index) {
    if (index >= m_pieces.size())
        throw std::out_of_range("No such rule.");
    m_pieces.erase(m_pieces.begin() + std::ptrdiff_t(index));
    m_dirty = true;
}

} // namespace pexalo::standin::css
