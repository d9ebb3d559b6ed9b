/*
 * Turns an assembly name into its resolver function and asks that function for entry points. Names
 * already loaded are answered from a map; others are searched for in the folders. Only success is
 * remembered, so a failed name is searched for again on the next call. There is no lock here:
 * coreclr_wrap_create_delegate calls in with the domain's lock held.
 */
#include "standin/runtime/wrap/assembly_loader.h"

#include "standin/runtime/wrap/coreclr_wrap.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace pexalo::runtime {

namespace {

bool is_regular_file(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

int AssemblyLoader::resolve(const std::string& assembly, const char* type, const char* method, void** out) {
    pexalo_assembly_resolve_fn found = nullptr;
    if (const int status = find(assembly, found); status != kOk) {
        return status;
    }
    return found(type, method, out);
}

int AssemblyLoader::find(const std::string& assembly, pexalo_assembly_resolve_fn& found) {
    if (const auto known = loaded_.find(assembly); known != loaded_.end()) {
        found = known->second;
        return kOk;
    }
    for (const std::string& folder : folders_) {
        const std::string path = folder + "/" + assembly + ".so";
        if (!is_regular_file(path)) {
            continue;
        }
        // Local binding: each assembly keeps its own symbols, as managed assemblies keep their types.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // A file that exists but does not load ends the search; later folders are not tried.
            return kBadAssembly;
        }
        found = reinterpret_cast<pexalo_assembly_resolve_fn>(dlsym(handle, PEXALO_ASSEMBLY_RESOLVE_SYMBOL));
        if (!found) {
            dlclose(handle);
            return kBadAssembly;
        }
        loaded_.emplace(assembly, found);
        return kOk;
    }
    return kAssemblyNotFound;
}

} // namespace pexalo::runtime
