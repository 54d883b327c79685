// tvlobby: starts a program of the program folder into a network session.
//   tvlobby host --name NAME [--port P (28600; 0 for any free one)] [--address A] [--session S] [--max N] [--port-file F]
//   tvlobby join --address HOST:PORT --name NAME
// Both also take --program PATH (default: tvwin beside tvlobby) and --settings FILE (default:
// tvlobby.ini beside the program). The settings file is written readable by its owner only, named
// in TVWIN_LOBBY, and the program replaces this one.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/net_guid.h"
#include "win/lobby.h"
#include "win/text.h"

namespace {

int Usage(const char* problem) {
  std::fprintf(stderr,
               "tvlobby: %s\n"
               "usage: tvlobby host --name NAME [--port P] [--address A] [--session S] [--max N] [--port-file F]\n"
               "       tvlobby join --address HOST:PORT --name NAME\n"
               "       (both: [--program PATH] [--settings FILE])\n",
               problem);
  return 2;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string OwnFolder(const char* argv0) {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return FolderOf(argv0);
  return FolderOf(std::string(path, static_cast<std::size_t>(length)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("host or join?");
  std::string mode = argv[1];
  if (mode != "host" && mode != "join") return Usage("the first word is host or join");
  platform::LobbySettings settings;
  settings.host = mode == "host";
  settings.address = settings.host ? "0.0.0.0" : "";
  settings.application = kTvwinApplicationGuid;
  std::string name, sessionName, port = std::to_string(kDefaultSessionPort), max = "4", program, settingsFile;
  for (int i = 2; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) return Usage(("a value is missing after " + option).c_str());
    std::string value = argv[++i];
    if (value.find_first_of("\r\n") != std::string::npos) return Usage(("a line break in " + option).c_str());
    if (option == "--name")
      name = value;
    else if (option == "--address")
      settings.address = value;
    else if (option == "--program")
      program = value;
    else if (option == "--settings")
      settingsFile = value;
    else if (settings.host && option == "--port")
      port = value;
    else if (settings.host && option == "--session")
      sessionName = value;
    else if (settings.host && option == "--max")
      max = value;
    else if (settings.host && option == "--port-file")
      settings.portFile = value;
    else
      return Usage(("unknown option " + option).c_str());
  }
  if (name.empty()) return Usage("--name is missing");
  if (!settings.host) {
    // HOST:PORT, or [v6-address]:PORT.
    std::size_t colon = settings.address.rfind(':');
    if (colon == std::string::npos || colon == 0) return Usage("--address is HOST:PORT");
    port = settings.address.substr(colon + 1);
    settings.address.resize(colon);
    if (settings.address.size() > 2 && settings.address.front() == '[' && settings.address.back() == ']')
      settings.address = settings.address.substr(1, settings.address.size() - 2);
  }
  if (sessionName.empty()) sessionName = name;
  // Through the settings text, so that the launcher refuses what the program would.
  std::string text = "mode=" + mode + "\naddress=" + settings.address + "\nport=" + port + "\nsession=" + sessionName +
                     "\nplayer=" + name + "\nmaxplayers=" + max + "\napplication=" +
                     platform::FormatGuid(settings.application) + "\n" +
                     (settings.portFile.empty() ? "" : "portfile=" + settings.portFile + "\n");
  std::string error;
  if (!platform::ParseLobbySettings(text, settings, error)) return Usage(error.c_str());

  if (program.empty()) program = OwnFolder(argv[0]) + "/tvwin";
  if (settingsFile.empty()) settingsFile = FolderOf(program) + "/tvlobby.ini";
  if (!platform::WriteLobbySettingsFile(settingsFile, settings, error)) {
    std::fprintf(stderr, "tvlobby: %s\n", error.c_str());
    return 1;
  }
  setenv("TVWIN_LOBBY", settingsFile.c_str(), 1);
  char* const programArgs[] = {program.data(), nullptr};
  execv(program.c_str(), programArgs);
  std::fprintf(stderr, "tvlobby: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}
