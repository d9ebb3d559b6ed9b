// The contract between the stand-in runtime and the assemblies it loads.
//
// An assembly is a shared library named "<assembly>.so" in one of the domain's APP_PATHS folders. It
// exports a single C function through which the runtime turns a (type, method) pair into the native
// entry point of that managed method; everything else about the assembly stays private to it.
#pragma once

namespace pexalo::runtime {

// Results of resolving an entry point, in the HRESULT form the runtime reports everywhere. The values are
// those of the managed exceptions the lookup stands for, so that binding messages read as they would
// with any runtime.
inline constexpr int kResolved = 0;
inline constexpr int kTypeNotFound = static_cast<int>(0x80131522u);   // TypeLoadException
inline constexpr int kMethodNotFound = static_cast<int>(0x80131513u); // MissingMethodException

} // namespace pexalo::runtime

// Name under which the runtime looks the resolver up in a loaded assembly.
#define PEXALO_ASSEMBLY_RESOLVE_SYMBOL "pexalo_assembly_resolve"

extern "C" {

// Stores the entry point of `method` of the managed type `type` (full name, with its namespace) in `*out`
// and returns kResolved; otherwise returns kTypeNotFound or kMethodNotFound and leaves `*out` untouched.
// The runtime passes non-null texts and a non-null `out`, and never calls it from two threads at once.
using pexalo_assembly_resolve_fn = int (*)(const char* type, const char* method, void** out);

__attribute__((visibility("default"))) int pexalo_assembly_resolve(const char* type, const char* method,
                                                                   void** out);
}
