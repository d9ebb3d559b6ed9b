// libxml2 reports some failures through its generic error handler, which prints to standard error: the
// decoding of an input, the compiling of an XPath expression. The engines read what went wrong from their
// contexts instead; while a scope of this lives, the thread's handler (libxml2 keeps one a thread) says
// nothing.
#pragma once

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

namespace pexalo::standin {

class QuietGenericErrors {
public:
    QuietGenericErrors() : m_handler(xmlGenericError), m_context(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, quiet);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(m_context, m_handler); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    static void quiet(void*, const char*, ...) {}
    xmlGenericErrorFunc m_handler;
    void* m_context;
};

} // namespace pexalo::standin
