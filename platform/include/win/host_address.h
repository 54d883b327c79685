// The network addresses of a host by its name, as the socket library's host look-up gives them.
#pragma once

#include <string>
#include <vector>

// Fills addresses with the host's IPv4 addresses in dotted form, in the resolver's order; 0, or the
// resolver's error code when the name is unknown or has no IPv4 address.
int GetHostAddresses(const char* host, std::vector<std::string>* addresses);
