// The messages between the drawing engine and its drawing host: a length, then fields in order. Numbers
// go as their bytes (both ends are the same program), texts and byte strings as a length and their bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pexalo::standin::render::wire {

class Writer {
public:
    template <class T> Writer& put(T value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), p, p + sizeof value);
        return *this;
    }
    Writer& text(std::string_view s) {
        put<std::uint64_t>(s.size());
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    Writer& texts(const std::vector<std::string>& list) {
        put<std::uint32_t>(std::uint32_t(list.size()));
        for (const std::string& s : list)
            text(s);
        return *this;
    }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads what a Writer wrote; a message that ends early or claims more than it holds reads as empty
// fields and marks the reader failed.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes)
        : m_at(bytes.data()), m_end(m_at + bytes.size()) {}
    template <class T> T get() {
        T value{};
        if (std::size_t(m_end - m_at) < sizeof value) {
            m_failed = true;
            m_at = m_end;
            return value;
        }
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    std::string text() {
        auto size = get<std::uint64_t>();
        if (size > std::uint64_t(m_end - m_at)) {
            m_failed = true;
            m_at = m_end;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_at), std::size_t(size));
        m_at += size;
        return s;
    }
    std::vector<std::uint8_t> bytes() {
        auto size = get<std::uint64_t>();
        if (size > std::uint64_t(m_end - m_at)) {
            m_failed = true;
            m_at = m_end;
            return {};
        }
        std::vector<std::uint8_t> b(m_at, m_at + size);
        m_at += size;
        return b;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> list(std::min<std::size_t>(get<std::uint32_t>(), std::size_t(m_end - m_at)));
        for (std::string& s : list)
            s = text();
        return list;
    }
    bool failed() const { return m_failed; }

private:
    const std::uint8_t* m_at;
    const std::uint8_t* m_end;
    bool m_failed = false;
};

// Sends one message on a stream socket; false when the other end is gone.
bool send_message(int fd, const std::vector<std::uint8_t>& message);
// The host's word that it has taken a request whole, sent before it begins on it: a caller that gets none
// knows the request was never begun on.
bool send_taken(int fd);
bool receive_taken(int fd);
// Receives one message of at most `limit` bytes; nothing when the other end is gone or the message is
// longer.
std::optional<std::vector<std::uint8_t>> receive_message(int fd, std::uint64_t limit);

} // namespace pexalo::standin::render::wire
