// The runtime's entry points and the state of its one AppDomain.
#include "standin/runtime/wrap/coreclr_wrap.h"

#include "standin/runtime/wrap/assembly_loader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pexalo::runtime {
namespace {

enum class DomainState { not_created, running, shut_down };

struct Domain {
    std::recursive_mutex lock; // an assembly loading during a bind may ask the runtime again
    DomainState state = DomainState::not_created;
    std::string name;
    std::string exe_path;
    std::map<std::string, std::string> properties;
    std::unique_ptr<AssemblyLoader> assemblies;
};

// Never destroyed: the host shuts the domain down from an exit handler, which may run after this
// library's own static objects are gone.
Domain& domain() {
    static Domain* const instance = new Domain();
    return *instance;
}

std::vector<std::string> split_paths(const std::string& paths) {
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= paths.size()) {
        const size_t end = std::min(paths.find(':', start), paths.size());
        if (end > start) {
            folders.push_back(paths.substr(start, end - start));
        }
        start = end + 1;
    }
    return folders;
}

bool valid_properties(int count, const char** keys, const char** values) {
    if (count < 0 || (count > 0 && (!keys || !values))) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!keys[i] || !values[i]) {
            return false;
        }
    }
    return true;
}

// An assembly is named by its simple name; anything that could reach outside the folders is refused.
bool is_simple_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos;
}

} // namespace
} // namespace pexalo::runtime

using namespace pexalo::runtime;

int coreclr_wrap_load(const char* coreclr_path) {
    return coreclr_path ? 1 : 0;
}

int coreclr_wrap_initialize(const char* exe_path, const char* domain_name, int count, const char** keys,
                            const char** values) {
    if (!exe_path || !domain_name || !valid_properties(count, keys, values)) {
        return kInvalidArgument;
    }
    Domain& d = domain();
    std::lock_guard guard(d.lock);
    if (d.state != DomainState::not_created) {
        return kInvalidOperation;
    }
    d.name = domain_name;
    d.exe_path = exe_path;
    for (int i = 0; i < count; ++i) {
        d.properties[keys[i]] = values[i];
    }
    d.assemblies = std::make_unique<AssemblyLoader>(split_paths(d.properties["APP_PATHS"]));
    d.state = DomainState::running;
    return kOk;
}

int coreclr_wrap_is_domain_initialized() {
    Domain& d = domain();
    std::lock_guard guard(d.lock);
    return d.state == DomainState::running ? 1 : 0;
}

int coreclr_wrap_create_delegate(const char* assembly, const char* type, const char* method, void** out) {
    if (!assembly || !type || !method || !out || !is_simple_name(assembly)) {
        return kInvalidArgument;
    }
    Domain& d = domain();
    std::lock_guard guard(d.lock);
    if (d.state != DomainState::running) {
        return kRuntimeNotAvailable;
    }
    return d.assemblies->resolve(assembly, type, method, out);
}

int coreclr_wrap_shutdown() {
    Domain& d = domain();
    std::lock_guard guard(d.lock);
    if (d.state != DomainState::running) {
        return kRuntimeNotAvailable;
    }
    d.state = DomainState::shut_down;
    return kOk;
}
