#include "standin/config/document_configuration.h"

#include <map>
#include <mutex>

namespace pexalo::standin::config {
namespace {

struct Entry {
    std::weak_ptr<const Object> document;
    std::shared_ptr<Configuration> configuration;
};

std::map<const Object*, Entry>& table() {
    static auto* entries = new std::map<const Object*, Entry>; // never destroyed: used until process exit
    return *entries;
}

} // namespace

void attach(const Object& document, std::shared_ptr<Configuration> configuration) {
    auto& entries = table();
    for (auto it = entries.begin(); it != entries.end();)
        it = it->second.document.expired() ? entries.erase(it) : std::next(it);
    entries[&document] = Entry{document.weak_from_this(), std::move(configuration)};
}

std::shared_ptr<Configuration> configuration_of(const Object& document) {
    auto& entries = table();
    auto found = entries.find(&document);
    if (found == entries.end())
        return nullptr;
    // An entry of a document that is gone may stand at the address of a new one.
    if (found->second.document.lock().get() != &document)
        return nullptr;
    return found->second.configuration;
}

} // namespace pexalo::standin::config
