// What a session's connections carry: frames of a 16-byte header (payload length, kind, sender,
// receiver) and a payload of at most kMaxSessionMessage bytes. A client begins with a hello; the
// host answers with a welcome or a refusal. Every record is packed little-endian.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "win/session.h"

namespace platform::session {

static_assert(std::endian::native == std::endian::little, "the records are sent as they lie in memory");

inline constexpr DWORD kMagic = 0x4E535654;  // "TVSN"
inline constexpr WORD kProtocolVersion = 1;
inline constexpr std::size_t kWireNameSize = kMaxPlayerName + 1;

enum FrameKind : WORD {
  kHello = 1,            // client -> host, first
  kWelcome = 2,          // host -> client, first
  kRefuse = 3,           // host -> client, first; the host then closes
  kData = 4,             // an application message
  kCreatePlayer = 5,     // client -> host
  kDestroyPlayer = 6,    // client -> host
  kPlayerCreated = 7,    // host -> client
  kPlayerDestroyed = 8,  // host -> client
  kSessionDesc = 9,      // host -> client
  kHeartbeat = 10,       // either way
};

#pragma pack(push, 1)
struct FrameHeader {
  DWORD length;  // of the payload
  WORD kind;
  WORD reserved;
  DPID from;
  DPID to;
};
static_assert(sizeof(FrameHeader) == 16 && offsetof(FrameHeader, kind) == 4 && offsetof(FrameHeader, to) == 12);

struct HelloRecord {
  DWORD magic;
  WORD version;
  WORD reserved;
  GUID application;
};
static_assert(sizeof(HelloRecord) == 24 && offsetof(HelloRecord, application) == 8);

// The session name follows, without a terminator.
struct WelcomeRecord {
  DWORD magic;
  WORD version;
  WORD reserved;
  DPID yourId;
  GUID instance;
  DWORD flags;
  DWORD maxPlayers;
  DWORD currentPlayers;
};
static_assert(sizeof(WelcomeRecord) == 40 && offsetof(WelcomeRecord, instance) == 12 &&
              offsetof(WelcomeRecord, currentPlayers) == 36);

struct RefuseRecord {
  HRESULT result;
};
static_assert(sizeof(RefuseRecord) == 4);

struct CreatePlayerRecord {
  DWORD flags;
  char shortName[kWireNameSize];  // zero-terminated
  char longName[kWireNameSize];
};
static_assert(sizeof(CreatePlayerRecord) == 132 && offsetof(CreatePlayerRecord, longName) == 68);

struct PlayerCreatedRecord {
  DPID id;
  DWORD flags;
  DWORD currentPlayers;
  BYTE announce;  // 1: a newcomer (a system message follows), 0: a player already there
  char shortName[kWireNameSize];
  char longName[kWireNameSize];
};
static_assert(sizeof(PlayerCreatedRecord) == 141 && offsetof(PlayerCreatedRecord, shortName) == 13);

struct PlayerDestroyedRecord {
  DPID id;
  DWORD flags;
  DWORD currentPlayers;
};
static_assert(sizeof(PlayerDestroyedRecord) == 12);

struct SessionDescRecord {
  DWORD flags;
  DWORD maxPlayers;
  DWORD currentPlayers;
};
static_assert(sizeof(SessionDescRecord) == 12);
#pragma pack(pop)

// The text of a zero-terminated name field; false when the field has no terminator.
inline bool ReadWireName(const char (&field)[kWireNameSize], std::string& name) {
  const void* end = std::memchr(field, 0, kWireNameSize);
  if (!end) return false;
  name.assign(field, static_cast<const char*>(end));
  return true;
}

inline void WriteWireName(char (&field)[kWireNameSize], const std::string& name) {
  std::memset(field, 0, kWireNameSize);
  std::memcpy(field, name.data(), std::min(name.size(), kWireNameSize - 1));
}

}  // namespace platform::session
