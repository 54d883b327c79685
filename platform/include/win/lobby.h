// The lobby: how a program started into a session learns it. The program reads no command line;
// the launcher (tvlobby) writes a small settings file and names it in the environment variable
// TVWIN_LOBBY. Without the variable the program was not lobbied and plays off-line.
//
// The settings file is UTF-8 text of "key=value" lines (blank lines and lines starting with '#'
// are skipped), each key once:
//   mode=host | join
//   address=...       host: the address to listen on (0.0.0.0 for all); join: the host's name or address
//   port=...          host: 0 for any free port; join: the host's port
//   session=...       the session's name (host)
//   player=...        the player's short name; longname=... its long name (may be left out)
//   maxplayers=...    1 to 255
//   application=...   the program's GUID, {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
//   portfile=...      host, optional: the file that receives the port it listens on
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "win/session.h"

inline constexpr DWORD DPLCONNECTION_JOINSESSION = 0x1;
inline constexpr DWORD DPLCONNECTION_CREATESESSION = 0x2;
inline constexpr DWORD DPCONNECT_RETURNSTATUS = 0x80;

// The settings as the lobby hands them over: one block holding this record and everything its
// pointers name. Texts are Shift-JIS.
struct DPLCONNECTION {
  DWORD dwSize;
  DWORD dwFlags;  // DPLCONNECTION_CREATESESSION or DPLCONNECTION_JOINSESSION
  DPSESSIONDESC2* lpSessionDesc;
  DPNAME* lpPlayerName;
  LPSTR lpszAddress;
  WORD wPort;
  LPSTR lpszPortFile;  // or null
};

class PlayLobby {
 public:
  virtual ~PlayLobby() = default;
  // The settings into data; DPERR_BUFFERTOOSMALL with the size needed, DPERR_NOTLOBBIED without
  // TVWIN_LOBBY, DPERR_INVALIDPARAMS for a file that cannot be read or is malformed (the reason in
  // GetLastLobbyError).
  virtual HRESULT GetConnectionSettings(DWORD appId, LPVOID data, LPDWORD dataSize) = 0;
  // Replaces the settings that Connect uses (this process only).
  virtual HRESULT SetConnectionSettings(DWORD flags, DWORD appId, const DPLCONNECTION* connection) = 0;
  // Creates or joins the session of the settings. With DPCONNECT_RETURNSTATUS a join reports
  // DPERR_CONNECTING until it is done; a later call without it then finishes at once. On DP_OK
  // *session is the open session, which the lobby keeps until DetachSession.
  virtual HRESULT ConnectEx(DWORD flags, PlaySession** session) = 0;
  virtual std::unique_ptr<PlaySession> DetachSession() = 0;
  virtual const std::string& GetLastLobbyError() = 0;
};

std::unique_ptr<PlayLobby> CreatePlayLobby();

namespace platform {

// The settings file, in memory; texts are Shift-JIS.
struct LobbySettings {
  bool host = false;
  std::string address;
  WORD port = 0;
  std::string sessionName;
  std::string shortName;
  std::string longName;
  DWORD maxPlayers = 4;
  GUID application{};
  std::string portFile;  // native path, or empty
};

// False with a reason for a malformed text.
bool ParseLobbySettings(std::string_view text, LobbySettings& settings, std::string& error);
std::string FormatLobbySettings(const LobbySettings& settings);
// Writes the file readable and writable by its owner only; false with a reason.
bool WriteLobbySettingsFile(const std::string& path, const LobbySettings& settings, std::string& error);

std::string FormatGuid(const GUID& guid);
bool ParseGuid(std::string_view text, GUID& guid);

}  // namespace platform
