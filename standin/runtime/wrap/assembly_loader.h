// Finding, loading and asking the assemblies of the AppDomain.
#pragma once

#include "standin/runtime/wrap/assembly_abi.h"

#include <map>
#include <string>
#include <vector>

namespace pexalo::runtime {

class AssemblyLoader {
public:
    // `folders` are searched in order; the first that holds "<assembly>.so" provides the assembly.
    explicit AssemblyLoader(std::vector<std::string> folders) : folders_(std::move(folders)) {}

    // A status code of coreclr_wrap.h; on kOk `*out` holds the entry point.
    int resolve(const std::string& assembly, const char* type, const char* method, void** out);

private:
    int find(const std::string& assembly, pexalo_assembly_resolve_fn& found);

    std::vector<std::string> folders_;
    // Loaded assemblies are never unloaded: the entry points they handed out are kept by their callers.
    std::map<std::string, pexalo_assembly_resolve_fn> loaded_;
};

} // namespace pexalo::runtime
