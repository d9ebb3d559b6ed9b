// The runtime wrapper library: the five C entry points through which a host starts this runtime, creates
// its one AppDomain and binds managed methods to native entry points.
#pragma once

#include "standin/runtime/wrap/assembly_abi.h"

namespace pexalo::runtime {

// Status codes of the entry points, in the runtime's HRESULT form; 0 is success. Binding can also give
// kTypeNotFound and kMethodNotFound (assembly_abi.h).
inline constexpr int kOk = 0;
inline constexpr int kInvalidArgument = static_cast<int>(0x80070057u);     // E_INVALIDARG
inline constexpr int kAssemblyNotFound = static_cast<int>(0x80070002u);    // FileNotFoundException
inline constexpr int kBadAssembly = static_cast<int>(0x8007000Bu);         // BadImageFormatException
inline constexpr int kInvalidOperation = static_cast<int>(0x80131022u);    // domain already created
inline constexpr int kRuntimeNotAvailable = static_cast<int>(0x80131023u); // no domain, or shut down

} // namespace pexalo::runtime

#define PEXALO_WRAP_API extern "C" __attribute__((visibility("default")))

// This library is the runtime itself, so there is nothing further to load: the call is accepted for any
// path and gives nonzero (loaded); only a null path gives 0.
PEXALO_WRAP_API int coreclr_wrap_load(const char* coreclr_path);

// Creates the AppDomain with `count` properties. APP_PATHS lists the assembly folders, separated by ":".
// Refuses bad arguments (kInvalidArgument) and a second domain (kInvalidOperation), also after shutdown.
PEXALO_WRAP_API int coreclr_wrap_initialize(const char* exe_path, const char* domain_name, int count,
                                            const char** keys, const char** values);

// Nonzero while the AppDomain exists.
PEXALO_WRAP_API int coreclr_wrap_is_domain_initialized();

// Stores in `*out` the native entry point of the static method `method` of the managed type `type` in
// the assembly with the simple name `assembly`, loaded on first use from the first APP_PATHS folder that
// holds "<assembly>.so". Returns kOk, or an error code with `*out` left untouched: kInvalidArgument (a
// null argument, or an assembly name that is not a simple name), kRuntimeNotAvailable (no AppDomain),
// kAssemblyNotFound, kBadAssembly (the file does not load or exports no resolver), kTypeNotFound,
// kMethodNotFound.
PEXALO_WRAP_API int coreclr_wrap_create_delegate(const char* assembly, const char* type, const char* method,
                                                 void** out);

// Takes the AppDomain down: later bindings fail with kRuntimeNotAvailable. Entry points handed out
// before stay callable, since their assemblies stay loaded. kRuntimeNotAvailable when no domain exists.
PEXALO_WRAP_API int coreclr_wrap_shutdown();
