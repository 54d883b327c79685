// The unit table of a nation with all 200 party slots filled from the catalogue: a press on each
// column's header sorts the rows, fills the list again and repaints it (BM_UnitTableSort/<column>,
// every press flipping the order as a person pressing it again would), in the installed faces; and
// the sort of the 200 rows alone (BM_SortPartyList/<column>).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/sheets.h"
#include "model/host.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/child_classes.h"
#include "support/program_folder.h"
#include "win/automation.h"
#include "win/mdi.h"
#include "win/user.h"
#include "windows/party_table.h"
#include "windows/party_window.h"

namespace {

struct Table {
  Table() {
    SetProgramFolder(TVWIN_GAME_DIR);
    platform::UseBuiltinFont(0);
    platform::SetDesktopSize(1024, 768);
    if (!AllocGameMemory() || !LoadWeaponParams()) {
      std::fprintf(stderr, "cannot read the catalogue of %s\n", TVWIN_GAME_DIR);
      std::exit(1);
    }
    FillNation();
    LoadCategoryIcons();
    RegisterChildClasses(nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefFrameProc(w, nullptr, m, wp, lp); };
    wc.lpszClassName = "UnitTableBenchFrame";
    RegisterClass(&wc);
    frame = CreateWindowEx(0, "UnitTableBenchFrame", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                           nullptr, nullptr, nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 2950};
    client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | MDIS_ALLCHILDSTYLES, 0, 0, 1000, 720, frame,
                            nullptr, nullptr, &ccs);
    window = CreatePartyWindow(client);
    MoveWindow(window, 0, 0, 860, 700, TRUE);
    header = platform::FindWindowByClass("SortMenuDisp");
    platform::RunUntilIdle();
  }
  // Nation 1 with a party in every slot: the catalogue's unit types in turn, with strengths,
  // readiness, fuel, places and names that differ from slot to slot.
  static void FillNation() {
    GameStateRecord& g = *GetGameState();
    g.nation = 1;
    GetNationTable()[0].controller = NATION_CTRL_HUMAN;
    int weapon = 0;
    for (int slot = 0; slot < PARTIES_PER_NATION; ++slot) {
      while (GetWeaponTable()[weapon % WEAPON_COUNT].category == CATEGORY_NONE) ++weapon;
      PartyRecord& p = GetPartyTable()[slot];
      p.weapon = static_cast<u16>(weapon++ % WEAPON_COUNT);
      p.strength = static_cast<u16>(1 + slot * 7 % 10);
      p.readiness = static_cast<u16>(slot * 13 % 31);
      p.fuel = static_cast<u16>(slot * 17 % 90);
      p.experience = static_cast<u16>(slot * 29 % 250);
      p.x = static_cast<u16>(slot * 11 % 64);
      p.y = static_cast<u16>(slot * 5 % 64);
      p.status = static_cast<u16>(slot % 9 == 0 ? PARTYST_ACTED : 0);
      std::snprintf(p.name, sizeof p.name, "第%d部隊", (slot * 37) % 200 + 1);
    }
  }
  HWND frame = nullptr, client = nullptr, window = nullptr, header = nullptr;
};

Table& TheTable() {
  static Table table;
  return table;
}

void BM_UnitTableSort(benchmark::State& state) {
  Table& t = TheTable();
  const int column = static_cast<int>(state.range(0));
  const PartyColumn& c = kPartyColumns[column];
  for (auto _ : state) {
    platform::Click(t.header, c.left + c.width / 2, 10);  // sorts, fills and repaints
    benchmark::DoNotOptimize(GetPartyTableRows());
  }
}
BENCHMARK(BM_UnitTableSort)->DenseRange(0, PARTYCOL_COUNT - 1)->Unit(benchmark::kMillisecond);

void BM_SortPartyList(benchmark::State& state) {
  TheTable();
  const int column = static_cast<int>(state.range(0));
  PartySortEntry rows[PARTY_TABLE_ROWS];
  bool reverse = false;
  for (auto _ : state) {
    CollectNationParties(1, rows);
    SortPartyList(1, rows, column, reverse = !reverse);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SortPartyList)->DenseRange(0, PARTYCOL_COUNT - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
