// A message's round trip through a session on 127.0.0.1 (client to host and back, each side
// waiting on its receive event), beside the same round trip over a plain blocking TCP socket pair.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "session_pair.h"

namespace {

// Both benchmarks keep one message in flight: the client sends, the host answers with the same
// number of bytes, and the client has the reply before the next iteration starts. They run at the
// same three sizes, so their times compare directly.
constexpr GUID kBenchApplication = {0x0B0B0B0B, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

void BM_SessionRoundTrip(benchmark::State& state) {
  // The pair has already taken the host's create message, so the first Take in the loop gets the
  // payload.
  SessionPair pair(kBenchApplication);
  SessionSide &host = pair.host, &client = pair.client;
  std::vector<BYTE> message(static_cast<std::size_t>(state.range(0)), 7);
  DWORD size = static_cast<DWORD>(message.size());
  for (auto _ : state) {
    client.session->Send(client.id, DPID_SERVERPLAYER, DPSEND_GUARANTEED, message.data(), size);
    host.Take();
    host.session->Send(host.id, client.id, DPSEND_GUARANTEED, message.data(), size);
    benchmark::DoNotOptimize(client.Take());
  }
  // Each iteration carries the message out and back: at 1024 bytes it counts 2048.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * size);
}
BENCHMARK(BM_SessionRoundTrip)->Arg(4)->Arg(1024)->Arg(10256);

// TCP keeps no message bounds, so one recv may return only part of a message. False means the peer
// closed or an error came before size bytes arrived.
bool ReadAll(int fd, BYTE* at, std::size_t size) {
  while (size) {
    ssize_t got = recv(fd, at, size, 0);
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void BM_ReferenceSocketRoundTrip(benchmark::State& state) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener, 1);
  // The bind left the port at 0, so the kernel chose one; connect needs it read back.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  // The listen backlog completes the connection, so this thread can connect before it calls
  // accept.
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
  int server = accept(listener, nullptr, nullptr);
  int one = 1;
  // Without this, Nagle's algorithm could hold back small segments and distort the times.
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::size_t size = static_cast<std::size_t>(state.range(0));
  // The host side answers on a thread of its own, as the session's host does.
  std::thread echo([&] {
    std::vector<BYTE> in(size);
    while (ReadAll(server, in.data(), size)) send(server, in.data(), size, MSG_NOSIGNAL);
  });
  std::vector<BYTE> message(size, 7), reply(size);
  for (auto _ : state) {
    send(client, message.data(), size, MSG_NOSIGNAL);
    ReadAll(client, reply.data(), size);
  }
  // Ends the echo thread's blocked recv, without which the join would never return. The
  // descriptors are closed only after that thread is done with them.
  shutdown(client, SHUT_RDWR);
  echo.join();
  close(client);
  close(server);
  close(listener);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ReferenceSocketRoundTrip)->Arg(4)->Arg(1024)->Arg(10256);

}  // namespace

BENCHMARK_MAIN();
