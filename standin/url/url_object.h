// The managed Url and its linked search parameters. Both share one state: editing the parameters rewrites
// the URL's query, and setting the URL's search or href re-reads the parameters.
#pragma once

#include "standin/interop/generic/collections.h"
#include "standin/runtime/object.h"
#include "standin/url/url.h"

#include <memory>
#include <string>
#include <string_view>

namespace pexalo::standin::url {

struct UrlState {
    UrlRecord record;
    FormList list;
    std::uint64_t version = 0; // bumped on every change of the list
};

class UrlSearchParams;

class Url : public Object {
public:
    explicit Url(UrlRecord record);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;

    const UrlRecord& record() const { return m_state->record; }
    std::string href() const { return m_state->record.href(); }
    void set_href(std::string_view value);
    // Applies a setter to the record, then re-reads the search parameters if the query changed.
    template <class Setter> void edit(Setter&& setter) {
        std::optional<std::string> before = m_state->record.query;
        setter(m_state->record);
        if (m_state->record.query != before)
            reread_list();
    }
    std::shared_ptr<UrlSearchParams> search_params();

private:
    void reread_list();
    std::shared_ptr<UrlState> m_state;
    std::shared_ptr<UrlSearchParams> m_params;
};

// The ordered name-value list of a URL's query (URLSearchParams). It enumerates as arrays of two strings.
class UrlSearchParams : public Object, public generic::TypedSource<abi::generic::HandleForm> {
public:
    explicit UrlSearchParams(std::shared_ptr<UrlState> state) : m_state(std::move(state)) {}
    const TypeInfo& type() const override;
    std::u16string to_string() const override;

    const FormList& list() const { return m_state->list; }
    void append(std::string name, std::string value);
    void remove(const std::string& name);
    const std::string* get(const std::string& name) const;
    std::vector<std::string> get_all(const std::string& name) const;
    bool has(const std::string& name) const;
    void set(const std::string& name, std::string value);
    void sort();

    std::size_t source_size() const override { return m_state->list.size(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override;
    std::uint64_t source_version() const override { return m_state->version; }

private:
    void update(); // writes the list back into the URL's query
    std::shared_ptr<UrlState> m_state;
};

// A new Url of `text` against an optional base; FormatException when either does not parse.
std::shared_ptr<Url> make_url(std::string_view text, const UrlRecord* base = nullptr);

} // namespace pexalo::standin::url
