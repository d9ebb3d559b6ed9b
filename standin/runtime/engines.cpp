#include "standin/runtime/engines.h"

#include "standin/runtime/errors.h"

#include <dlfcn.h>
#include <map>
#include <mutex>

namespace pexalo::standin {
namespace {

// The folder of the assembly itself: engines lie beside it.
std::string assembly_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&load_engine), &info) == 0 || info.dli_fname == nullptr)
        return ".";
    std::string path = info.dli_fname;
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

void* load_engine(const std::string& name) {
    static std::mutex lock;
    static auto* loaded = new std::map<std::string, void*>; // engines stay loaded until the process ends
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = loaded->find(name); found != loaded->end())
        return found->second;
    std::string path = assembly_folder() + "/libpexalo_" + name + ".so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw NotSupported("the " + name + " engine can't be loaded: " + dlerror());
    auto make = reinterpret_cast<void* (*)()>(dlsym(library, ("pexalo_engine_" + name).c_str()));
    if (make == nullptr)
        throw NotSupported("the " + name + " engine has no entry pexalo_engine_" + name);
    void* object = make();
    loaded->emplace(name, object);
    return object;
}

} // namespace pexalo::standin
