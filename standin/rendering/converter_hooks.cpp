// Converter.ConvertSVG: seven source forms, each to a path or a stream provider, for each of the three
// outputs. The output follows the block the overload belongs to, which the options' type chose.
#include "standin/rendering/conversion.h"
#include "standin/rendering/sources.h"

#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_api/svg.converters/Converter.h"

using namespace pexalo::standin;
using namespace pexalo::standin::rendering;

namespace {

// The pointer is dereferenced unchecked, so it must not be null. The name "outputPath" goes along
// to read_string to identify the argument.
OutputSink path_output(const PyStringArg* path) {
    return OutputSink::to_path(py::read_string(*path, "outputPath"));
}

// Counterpart of path_output for the overloads that write to a stream provider; here too the
// argument must be a non-null pointer, as it is dereferenced at once.
OutputSink provider_output(const VariantArg* provider) {
    return OutputSink::to_provider(provider_argument(*provider));
}

// Wraps the one source in a list, so each ConvertSVG overload draws a single page. The source and
// the sink are built by the callers as arguments of this call, and C++ leaves the order of those
// open: when both are bad, either error may be the one raised. Both are complete before any
// drawing starts.
void run(Device::Kind kind, SvgSource source, ClrHandle options, OutputSink sink) {
    convert({std::move(source)}, kind, options, std::move(sink));
}

} // namespace

namespace hook = pexalo::hooks::svg_converters;

// One block of seven overloads: numbers N0 to N6, the device kind, the output parameter's type and sink.
#define PEXALO_CONVERT_BLOCK(N0, N1, N2, N3, N4, N5, N6, kind, Out, sink)                                    \
    void hook::Converter_call_##N0##_ConvertSVG(ClrHandle document, ClrHandle options, Out out) {            \
        run(kind, document_source(document), options, sink(out));                                            \
    }                                                                                                        \
    void hook::Converter_call_##N1##_ConvertSVG(ClrHandle url, ClrHandle options, Out out) {                 \
        run(kind, url_source(url, nullptr), options, sink(out));                                             \
    }                                                                                                        \
    void hook::Converter_call_##N2##_ConvertSVG(ClrHandle url, ClrHandle configuration, ClrHandle options,   \
                                                Out out) {                                                   \
        run(kind, url_source(url, configuration), options, sink(out));                                       \
    }                                                                                                        \
    void hook::Converter_call_##N3##_ConvertSVG(const PyStringArg* path, ClrHandle options, Out out) {       \
        run(kind, path_source(py::read_string(*path, "sourcePath"), nullptr), options, sink(out));           \
    }                                                                                                        \
    void hook::Converter_call_##N4##_ConvertSVG(const PyStringArg* path, ClrHandle configuration,            \
                                                ClrHandle options, Out out) {                                \
        run(kind, path_source(py::read_string(*path, "sourcePath"), configuration), options, sink(out));     \
    }                                                                                                        \
    void hook::Converter_call_##N5##_ConvertSVG(const PyStringArg* content, const PyStringArg* base,         \
                                                ClrHandle options, Out out) {                                \
        run(kind, content_source(*content, *base, nullptr), options, sink(out));                             \
    }                                                                                                        \
    void hook::Converter_call_##N6##_ConvertSVG(const PyStringArg* content, const PyStringArg* base,         \
                                                ClrHandle configuration, ClrHandle options, Out out) {       \
        run(kind, content_source(*content, *base, configuration), options, sink(out));                       \
    }

// The numbers are pasted into the function names as text, so their leading zeros matter: 008 must
// yield Converter_call_008_ConvertSVG. Within a block the position selects the source form, and
// the blocks follow each other in steps of seven. Overload 017 is thus block 2, position 3: a
// source path without configuration, written as PDF to a path. The output type and the sink
// function go together, const PyStringArg* with path_output and const VariantArg* with
// provider_output; a mixed pair does not compile. Forms with no configuration parameter, apart
// from the document one, pass nullptr in its place.
PEXALO_CONVERT_BLOCK(000, 001, 002, 003, 004, 005, 006, Device::Kind::Xps, const PyStringArg*, path_output)
PEXALO_CONVERT_BLOCK(007, 008, 009, 010, 011, 012, 013, Device::Kind::Xps, const VariantArg*, provider_output)
PEXALO_CONVERT_BLOCK(014, 015, 016, 017, 018, 019, 020, Device::Kind::Pdf, const PyStringArg*, path_output)
PEXALO_CONVERT_BLOCK(021, 022, 023, 024, 025, 026, 027, Device::Kind::Pdf, const VariantArg*, provider_output)
PEXALO_CONVERT_BLOCK(028, 029, 030, 031, 032, 033, 034, Device::Kind::Image, const PyStringArg*, path_output)
PEXALO_CONVERT_BLOCK(035, 036, 037, 038, 039, 040, 041, Device::Kind::Image, const VariantArg*,
                     provider_output)
