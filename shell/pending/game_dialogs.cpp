// Stand-ins of the host calls that show the game dialogs and notices. Each answers as the console
// host does: nobody to choose, so nothing is chosen, and what needs no choice goes on; the weapon of
// an attack is the strongest within reach, so that a person's attack happens.
#include "model/combat.h"
#include "model/hex.h"
#include "model/tables.h"
#include "shell/shell_host.h"

void ShellGameHost::OpenEventAnimeDialog(int, const SiteRecord&, u16) {}
int ShellGameHost::OpenSurrenderDialog(u16, u16) { return 0; }
u16 ShellGameHost::SelArmsPack(u16) { return NO_INDEX; }
void ShellGameHost::OpenFallDialog(u16, int) {}
void ShellGameHost::ShowTransportComplete(u16, int) {}
int ShellGameHost::OpenReplenishDialog(const ReplenishRequest&) { return 1; }
void ShellGameHost::PliceDialog(u16) {}
u16 ShellGameHost::SelWeapon(u16 a, u16 t, int fire) { const PartyRecord* p = GetPartyTable(); return fire || t >= PARTY_COUNT ? u16{NO_INDEX} : PickBestWeaponSlot(a, t, GetHexDistance(p[a].x, p[a].y, p[t].x, p[t].y)); }
int ShellGameHost::SelShootTarget(u16, u16) { return 1; }
u16 ShellGameHost::PlaceOnDialog(u16) { return NO_INDEX; }
int ShellGameHost::OpenTempBattleDialog(const BattleForecastRecord&) { return 1; }
void ShellGameHost::OpenBattleResultDialog(const BattleForecastRecord&) {}
