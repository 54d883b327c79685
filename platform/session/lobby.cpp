// The lobby settings file and the lobby that opens the session it describes.
#include "win/lobby.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "kernel/native_file.h"
#include "win/text.h"

namespace platform {
namespace {

constexpr std::size_t kMaxSettingsFile = 64 * 1024;

bool ParseNumber(std::string_view text, unsigned long limit, unsigned long& value) {
  // Ten digits at most keep the sum within a 64-bit unsigned long, the largest being 9999999999.
  // Signs and spaces are refused, and value is meaningful only when the result is true.
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value <= limit;
}

// A UTF-8 text of the file as Shift-JIS, at most limit bytes.
bool ReadText(const std::string& utf8, std::size_t limit, std::string& sjis) {
  // A zero byte is refused because the texts are later handed on as C strings, which it would cut
  // short.
  return Utf8ToSjis(utf8, sjis) && sjis.size() <= limit && sjis.find('\0') == std::string::npos;
}

// Writes a neighbouring ".new" file and renames it over path, so a reader finds either the old
// content or the whole new one. The neighbour is in the same directory because rename cannot cross
// file systems.
bool WriteWhole(const std::string& path, const std::string& text, mode_t mode, std::string& error) {
  std::string temporary = path + ".new";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    error = "cannot write " + temporary + ": " + std::strerror(errno);
    return false;
  }
  fchmod(fd, mode);  // whatever the umask or an older file had
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close comes first in the condition so that the descriptor is closed after a failed write too.
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string FormatGuid(const GUID& g) {
  // The text has 38 characters, so 40 leaves room for the zero.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

bool ParseGuid(std::string_view text, GUID& guid) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  std::string hex;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    // In "{8-4-4-4-12}" form the dashes fall at these offsets, counted with the brace at 0.
    bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    char c = text[i];
    // Refuses both a missing dash and a dash in any other place.
    if (dash != (c == '-')) return false;
    if (dash) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    hex += c;
  }
  // Reads from the 32 digits left without dashes. They are known to be hexadecimal, so stoul does
  // not throw.
  auto field = [&](std::size_t at, std::size_t digits) {
    return static_cast<DWORD>(std::stoul(hex.substr(at, digits), nullptr, 16));
  };
  guid.Data1 = field(0, 8);
  guid.Data2 = static_cast<WORD>(field(8, 4));
  guid.Data3 = static_cast<WORD>(field(12, 4));
  // The last eight bytes start at digit 16 and take two digits each, in text order.
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<BYTE>(field(16 + 2 * i, 2));
  return true;
}

// Collects the lines into a map first, then checks the values one by one. settings is assigned
// only at the end, so on failure it is unchanged and error says why.
bool ParseLobbySettings(std::string_view text, LobbySettings& settings, std::string& error) {
  if (text.size() > kMaxSettingsFile) {
    error = "the settings file is too large";
    return false;
  }
  // Editors that write UTF-8 may begin the file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::map<std::string, std::string> values;
  std::size_t lineNumber = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    // Counts blank lines and comments too, so the number in a message matches what an editor
    // shows.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      error = "line " + std::to_string(lineNumber) + " is not key=value";
      return false;
    }
    // Splits at the first '=', so a value may contain more of them. Nothing is trimmed: "port =80"
    // has the key "port " and is refused as unknown.
    std::string key = line.substr(0, equals);
    static const char* const kKeys[] = {"mode",       "address",    "port",     "session", "player",
                                        "longname",   "maxplayers", "application", "portfile"};
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) == std::end(kKeys)) {
      error = "unknown key \"" + key + "\" on line " + std::to_string(lineNumber);
      return false;
    }
    // emplace does not replace an existing key, which is how a repeated one is noticed.
    if (!values.emplace(key, line.substr(equals + 1)).second) {
      error = "\"" + key + "\" given twice";
      return false;
    }
  }
  // The other three keys, session, longname and portfile, may be absent; values[...] below then
  // yields an empty string for them.
  for (const char* required : {"mode", "address", "port", "player", "maxplayers", "application"}) {
    if (!values.count(required)) {
      error = std::string("\"") + required + "\" is missing";
      return false;
    }
  }
  LobbySettings parsed;
  const std::string& mode = values["mode"];
  if (mode != "host" && mode != "join") {
    error = "mode is neither host nor join";
    return false;
  }
  parsed.host = mode == "host";
  unsigned long number = 0;
  // Port 0 is accepted only for a host; someone joining needs a real port to connect to.
  if (!ParseNumber(values["port"], 65535, number) || (!parsed.host && number == 0)) {
    error = "port is not a port number";
    return false;
  }
  parsed.port = static_cast<WORD>(number);
  if (!ParseNumber(values["maxplayers"], 255, number) || number == 0) {
    error = "maxplayers is not a number from 1 to 255";
    return false;
  }
  parsed.maxPlayers = static_cast<DWORD>(number);
  if (!ParseGuid(values["application"], parsed.application)) {
    error = "application is not a GUID";
    return false;
  }
  parsed.address = values["address"];
  if (parsed.address.empty() || parsed.address.size() > 255 ||
      parsed.address.find_first_of(" \t") != std::string::npos) {
    error = "address is empty or malformed";
    return false;
  }
  // The short name must have text, while the long name may be empty. Both limits count Shift-JIS
  // bytes, not the UTF-8 bytes of the file.
  if (!ReadText(values["player"], kMaxPlayerName, parsed.shortName) || parsed.shortName.empty() ||
      !ReadText(values["longname"], kMaxPlayerName, parsed.longName)) {
    error = "player or longname is empty, too long or not UTF-8 text";
    return false;
  }
  if (!ReadText(values["session"], kMaxSessionName, parsed.sessionName)) {
    error = "session is too long or not UTF-8 text";
    return false;
  }
  parsed.portFile = values["portfile"];
  settings = parsed;
  return true;
}

// Writes the form ParseLobbySettings reads, with the texts turned back into UTF-8. Empty optional
// lines for longname and portfile are left out.
std::string FormatLobbySettings(const LobbySettings& s) {
  std::ostringstream out;
  out << "# tvwin lobby settings\n";
  out << "mode=" << (s.host ? "host" : "join") << "\n";
  out << "address=" << s.address << "\n";
  out << "port=" << s.port << "\n";
  out << "session=" << SjisToUtf8Lossy(s.sessionName) << "\n";
  out << "player=" << SjisToUtf8Lossy(s.shortName) << "\n";
  if (!s.longName.empty()) out << "longname=" << SjisToUtf8Lossy(s.longName) << "\n";
  out << "maxplayers=" << s.maxPlayers << "\n";
  out << "application=" << FormatGuid(s.application) << "\n";
  if (!s.portFile.empty()) out << "portfile=" << s.portFile << "\n";
  return out.str();
}

bool WriteLobbySettingsFile(const std::string& path, const LobbySettings& settings, std::string& error) {
  // Mode 0600 leaves the file readable and writable by its owner alone.
  return WriteWhole(path, FormatLobbySettings(settings), 0600, error);
}

namespace {

// Takes its settings from SetConnectionSettings or, on first need, from the file named in the
// environment, then opens one session from them. It owns that session until DetachSession hands it
// over.
class Lobby final : public PlayLobby {
 public:
  // Packs everything into the caller's one buffer, with the pointers in the records leading into
  // that same buffer, so the caller must not move it. A null or short buffer gets the needed size
  // and DPERR_BUFFERTOOSMALL.
  HRESULT GetConnectionSettings(DWORD, LPVOID data, LPDWORD dataSize) override {
    if (!dataSize) return DPERR_INVALIDPARAMS;
    if (!loaded_) {
      HRESULT hr = Load();
      if (FAILED(hr)) return hr;
    }
    // The record, the description, the name, then the texts.
    const std::string* texts[] = {&settings_.sessionName, &settings_.shortName, &settings_.longName,
                                  &settings_.address, &settings_.portFile};
    std::size_t needed = sizeof(DPLCONNECTION) + sizeof(DPSESSIONDESC2) + sizeof(DPNAME);
    // One byte more per text for its zero: "A", "Bob", no long name, "host1" and no port file add
    // 2 + 4 + 1 + 6 + 1 = 14.
    for (const std::string* text : texts) needed += text->size() + 1;
    if (!data || *dataSize < needed) {
      *dataSize = static_cast<DWORD>(needed);
      return DPERR_BUFFERTOOSMALL;
    }
    auto* bytes = static_cast<BYTE*>(data);
    auto* connection = reinterpret_cast<DPLCONNECTION*>(bytes);
    auto* desc = reinterpret_cast<DPSESSIONDESC2*>(bytes + sizeof(DPLCONNECTION));
    auto* name = reinterpret_cast<DPNAME*>(bytes + sizeof(DPLCONNECTION) + sizeof(DPSESSIONDESC2));
    // The texts come after all the records, so their odd lengths cannot disturb the records'
    // alignment.
    char* at = reinterpret_cast<char*>(name + 1);
    char* copies[5];
    for (int i = 0; i < 5; ++i) {
      // The indexes follow the order of texts above: 0 session, 1 short name, 2 long name, 3
      // address, 4 port file.
      copies[i] = at;
      std::memcpy(at, texts[i]->c_str(), texts[i]->size() + 1);
      at += texts[i]->size() + 1;
    }
    *desc = DPSESSIONDESC2{sizeof(DPSESSIONDESC2), sessionFlags_, {}, settings_.application, settings_.maxPlayers, 0,
                           copies[0]};
    *name = DPNAME{sizeof(DPNAME), 0, copies[1], copies[2]};
    *connection = DPLCONNECTION{sizeof(DPLCONNECTION),
                                settings_.host ? DPLCONNECTION_CREATESESSION : DPLCONNECTION_JOINSESSION,
                                desc,
                                name,
                                copies[3],
                                settings_.port,
                                settings_.portFile.empty() ? nullptr : copies[4]};
    *dataSize = static_cast<DWORD>(needed);
    return DP_OK;
  }

  HRESULT SetConnectionSettings(DWORD flags, DWORD, const DPLCONNECTION* c) override {
    if (flags) return DPERR_INVALIDFLAGS;
    if (!c || !c->lpSessionDesc || !c->lpPlayerName || !c->lpPlayerName->lpszShortNameA || !c->lpszAddress)
      return DPERR_INVALIDPARAMS;
    // Filled and checked as a local copy, so refused settings leave the stored ones as they were.
    LobbySettings s;
    s.host = c->dwFlags & DPLCONNECTION_CREATESESSION;
    s.address = c->lpszAddress;
    s.port = c->wPort;
    s.sessionName = c->lpSessionDesc->lpszSessionNameA ? c->lpSessionDesc->lpszSessionNameA : "";
    s.shortName = c->lpPlayerName->lpszShortNameA;
    s.longName = c->lpPlayerName->lpszLongNameA ? c->lpPlayerName->lpszLongNameA : "";
    s.maxPlayers = c->lpSessionDesc->dwMaxPlayers;
    s.application = c->lpSessionDesc->guidApplication;
    s.portFile = c->lpszPortFile ? c->lpszPortFile : "";
    if (s.address.empty() || s.shortName.empty() || s.shortName.size() > kMaxPlayerName ||
        s.longName.size() > kMaxPlayerName || s.sessionName.size() > kMaxSessionName)
      return DPERR_INVALIDPARAMS;
    settings_ = s;
    sessionFlags_ = c->lpSessionDesc->dwFlags;
    // From here on the settings file is not read, as Load runs only while this is false.
    loaded_ = true;
    return DP_OK;
  }

  // May be called repeatedly: while Open answers DPERR_CONNECTING the session is kept, and the
  // next call continues with it. Once connected, further calls return the same session, which the
  // caller only borrows.
  HRESULT ConnectEx(DWORD flags, PlaySession** session) override {
    if (!session) return DPERR_INVALIDPARAMS;
    if (flags & ~DPCONNECT_RETURNSTATUS) return DPERR_INVALIDFLAGS;
    *session = nullptr;
    if (!loaded_) {
      HRESULT hr = Load();
      if (FAILED(hr)) return hr;
    }
    if (connected_) {
      *session = session_.get();
      return DP_OK;
    }
    // Still set when an earlier call returned DPERR_CONNECTING; creating another would lose the
    // attempt in progress.
    if (!session_) {
      session_ = CreatePlaySession(GetDefaultSessionTuning());
      HRESULT hr = session_->InitializeConnection(settings_.address.c_str(), settings_.port);
      if (FAILED(hr)) return Failed(hr);
    }
    DPSESSIONDESC2 desc{sizeof desc, sessionFlags_, {}, settings_.application, settings_.maxPlayers, 0,
                        settings_.sessionName.data()};
    // The | binds tighter than the ?:, so the status flag applies to joining only.
    DWORD open = settings_.host ? DPOPEN_CREATE : DPOPEN_JOIN | (flags & DPCONNECT_RETURNSTATUS ? DPOPEN_RETURNSTATUS : 0);
    HRESULT hr = session_->Open(&desc, open);
    // Tested before FAILED, since the session must survive this answer while Failed would destroy
    // it.
    if (hr == DPERR_CONNECTING) return hr;
    if (FAILED(hr)) return Failed(hr);
    // Done after Open, when the session can be asked for its listening port. If the file cannot be
    // written the session is dropped, and connected_ stays false.
    if (settings_.host && !settings_.portFile.empty()) {
      std::string reason;
      if (!WriteWhole(settings_.portFile, std::to_string(session_->GetListenPort()) + "\n", 0644, reason)) {
        error_ = reason;
        return Failed(DPERR_GENERIC);
      }
    }
    connected_ = true;
    *session = session_.get();
    return DP_OK;
  }

  std::unique_ptr<PlaySession> DetachSession() override {
    // Without this the next ConnectEx would report success with a null session; now it creates a
    // new one. The result is null if there was no session.
    connected_ = false;
    return std::move(session_);
  }

  const std::string& GetLastLobbyError() override { return error_; }

 private:
  HRESULT Load() {
    const char* path = std::getenv("TVWIN_LOBBY");
    // No variable means the program was not started through a lobby, which is told apart from a
    // bad file and leaves error_ alone.
    if (!path || !*path) return DPERR_NOTLOBBIED;
    std::string text, why;
    if (!ReadSmallNativeFile(path, kMaxSettingsFile, text, why)) {
      error_ = std::string("cannot read ") + path + ": " + why;
      return DPERR_INVALIDPARAMS;
    }
    if (!ParseLobbySettings(text, settings_, error_)) {
      error_ = std::string(path) + ": " + error_;
      return DPERR_INVALIDPARAMS;
    }
    // Set only on success, so after a failure the next call tries the file again.
    loaded_ = true;
    return DP_OK;
  }

  // Drops the session so that the next ConnectEx starts afresh, and passes the code through for
  // use in a return.
  HRESULT Failed(HRESULT hr) {
    session_.reset();
    return hr;
  }

  bool loaded_ = false;
  LobbySettings settings_;
  // Stays 0 when the settings come from the file, which has no key for it.
  DWORD sessionFlags_ = 0;
  std::unique_ptr<PlaySession> session_;
  bool connected_ = false;
  // Holds the latest file error; a later success does not clear it.
  std::string error_;
};

}  // namespace
}  // namespace platform

std::unique_ptr<PlayLobby> CreatePlayLobby() { return std::make_unique<platform::Lobby>(); }
