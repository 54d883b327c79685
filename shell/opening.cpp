#include "shell/opening.h"

#include <cstring>

#include "graphics/palette.h"
#include "model/messages.h"
#include "shell/settings.h"
#include "shell/ui_windows.h"
#include "support/program_folder.h"

namespace {

constexpr int OPENING_WIDTH = 640, OPENING_HEIGHT = 400;
constexpr char kOpeningSubfolder[] = "vq2open\\";

char g_openingFolder[INSTALL_PATH_SIZE] = {};

void SetOpeningFolder() {
  if (!JoinPath(g_openingFolder, sizeof g_openingFolder, GetProgramFolder(), kOpeningSubfolder)) g_openingFolder[0] = 0;
}

}  // namespace

const char* GetOpeningFolder() { return g_openingFolder; }

int RunOpeningSetup(HWND window) {
  CenterWindowOnScreen(window, OPENING_WIDTH, OPENING_HEIGHT, SWP_NOZORDER);
  SetOpeningFolder();
  SendMessage(window, UM_INIT_SOUND, 0, 0);
  InitPalettes(window);
  return 1;
}
