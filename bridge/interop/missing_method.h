// The text of every binding failure of the system.
#pragma once

#include <string>

std::string missing_method_error_message(const char* assembly, const char* type, const char* method,
                                         int code);
