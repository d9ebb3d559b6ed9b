#include "standin/config/document_configuration.h"

#include "standin/runtime/stale_sweep.h"

#include <unordered_map>

namespace pexalo::standin::config {
namespace {

struct Entry {
    std::weak_ptr<const Object> document;
    std::shared_ptr<Configuration> configuration;
};

struct Table {
    std::unordered_map<const Object*, Entry> entries;
    StaleSweep sweep;
};

Table& table() {
    static auto* entries = new Table; // never destroyed: used until process exit
    return *entries;
}

} // namespace

void attach(const Object& document, std::shared_ptr<Configuration> configuration) {
    Table& t = table();
    t.sweep.before_insert(t.entries, [](const auto& e) { return e.second.document.expired(); });
    t.entries[&document] = Entry{document.weak_from_this(), std::move(configuration)};
}

std::shared_ptr<Configuration> configuration_of(const Object& document) {
    auto& entries = table().entries;
    auto found = entries.find(&document);
    if (found == entries.end())
        return nullptr;
    // An entry of a document that is gone may stand at the address of a new one.
    if (found->second.document.lock().get() != &document)
        return nullptr;
    return found->second.configuration;
}

} // namespace pexalo::standin::config
