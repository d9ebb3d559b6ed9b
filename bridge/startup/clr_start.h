// Starting the runtime and binding the two interop hosts.
#pragma once

#include <string>

// Starts the runtime host, binds the exchange host in `assembly`, hands the callbacks over, starts the
// managed services and binds the object host. 0, or -1: a binding failure leaves TypeError with its message
// pending; a failure the runtime host throws leaves its text as a RuntimeError, which becomes the cause.
[[nodiscard]] int initialize_clr_host(std::string first, const char* assembly, bool debug, std::string suffix,
                                      std::string fourth);
