/*
 * Starts a scenario in the main frame without the picker: the game data first, then the map, the
 * open and ready marks and the tool windows, and the phase request last, once all of these are in
 * place. It returns 0 if the game, the map or the view window fails.
 */
#include "start_game.h"

#include "graphics/map_labels.h"
#include "graphics/map_render.h"
#include "graphics/view_geometry.h"
#include "model/game_start.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/window_table.h"

int StartScenarioInFrame(const std::string& mapPath, const std::string& identifier) {
  // An identifier that matches no row leaves SCENARIO_COUNT, one past the last row.
  int row = SCENARIO_COUNT;
  for (int r = 0; r < SCENARIO_COUNT; ++r) {
    if (identifier == GetScenarioIdentifier(r)) row = r;
  }
  if (!StartScenarioGame(mapPath.c_str(), static_cast<u16>(row))) return 0;
  SetGameKind(GAME_KIND_NEW);
  SetOfflineGame(1);
  if (!LoadMapAndRender(GetMainFrame(), mapPath.c_str(), 0)) return 0;
  SetViewGeometry(64, 32);
  UpdateViewTitle(0);
  ClearMapLabels();
  SetGameOpen(GAME_OPEN_WORD);
  SetSessionReady(1);
  ApplyNationOverrides();
  OpenToolWindow(WIN_VIEW);
  OpenSavedToolWindows();
  if (const NationRecord* n = GetNationRecord(GetGameState()->nation)) ScrollCellIntoView(n->capitalX, n->capitalY, 0);
  GetGameHost().RequestPhaseAdvance();
  return GetToolWindow(WIN_VIEW) != nullptr;
}
