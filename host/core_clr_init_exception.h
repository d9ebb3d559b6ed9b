// The runtime refused to create the default AppDomain.
#pragma once

#include <exception>
#include <string>

class CoreClrInitException : public std::exception {
public:
    // The message names the code and every property the domain was asked to start with, since a bad
    // folder is the usual reason.
    CoreClrInitException(int code, const char* exe_path, const char* domain_name, int count,
                         const char** keys, const char** values);

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};
