// Engines: the parts of the stand-in that stand on heavy libraries (drawing, PDF, networking, geometry,
// XML). Each is a shared object of its own beside the assembly, loaded on its first use, so that importing
// the package loads none of those libraries.
//
// An engine is an abstract class of plain C++ types, declared in a header under standin/engines/<name>/,
// and a library libpexalo_<name>.so whose exported function pexalo_engine_<name>() returns the one object
// implementing it. Engines call nothing of the assembly: what they need comes in through their interface.
// They report failures by throwing the ManagedError types of errors.h, which the marshalling layer
// catches like any other.
#pragma once

#include <string>

namespace pexalo::standin {

// The object of the engine `name`, loading its library on the first call; NotSupportedException when the
// library can't be loaded.
void* load_engine(const std::string& name);

template <class Interface> Interface& engine(const char* name) {
    return *static_cast<Interface*>(load_engine(name));
}

} // namespace pexalo::standin

// Defines the exported entry of an engine library: PEXALO_ENGINE(render, RenderEngine, CairoRenderEngine).
#define PEXALO_ENGINE(name, Interface, Implementation)                                                       \
    extern "C" __attribute__((visibility("default"))) void* pexalo_engine_##name() {                         \
        static Implementation instance;                                                                      \
        return static_cast<Interface*>(&instance);                                                           \
    }
