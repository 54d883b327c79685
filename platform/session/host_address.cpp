/*
 * Resolves a host name to IPv4 addresses as dotted text, in the order the system resolver lists
 * them.
 */
#include "win/host_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

int GetHostAddresses(const char* host, std::vector<std::string>* addresses) {
  if (addresses) addresses->clear();
  if (!host || !*host) return EAI_NONAME;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type, getaddrinfo may list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int error = getaddrinfo(host, nullptr, &hints, &found)) return error;
  for (addrinfo* a = found; a; a = a->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (addresses && inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) addresses->push_back(text);
  }
  freeaddrinfo(found);
  return 0;
}
