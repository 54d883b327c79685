// The production dialog over a visit of a site: what it lists, the red rows the funds do not
// cover, the limits of the orders, and what OK and Cancel leave behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "fixtures/world.h"
#include "model/production.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/war_stats.h"
#include "windows/dialog_support.h"
#include "windows/list_items.h"
#include "windows/production_dialog.h"

namespace {

// Runs the production dialog on one site of nation 1 and compares what it shows with what it
// leaves in the game's tables. The fixture defines nine unit types, some of which must not be
// offered, and each test places the site, selects its cell and then opens the dialog. The test's
// answer function works the controls while the dialog is open and must close it with OK or Cancel.
// Orders change the nation's funds at once, whereas the parties appear only after OK, so results
// are checked both inside and after the dialog.
constexpr u16 kSite = 4;

class ProductionTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    TwoNations();
    GetGameState()->phase = PHASE_END;
    GetNationTable()[0].funds = 10000;
    // Costs are charged tenfold: 100 means 1,000 in funds and 600 means 6,000. Types 3, 4 and 5
    // are the ones to be left out, for a cost of zero, a production value of zero and another
    // nation's country bit.
    Type(1, DOMAIN_GROUND, "戦車", 100);
    Type(2, DOMAIN_GROUND, "重戦車", 600);
    Type(3, DOMAIN_GROUND, "無料戦車", 0);
    Type(4, DOMAIN_GROUND, "試作戦車", 100).production = 0;
    Type(5, DOMAIN_GROUND, "外国戦車", 100).countries = 0x2;
    Type(6, DOMAIN_HIGH_AIR, "戦闘機", 300);
    Type(7, DOMAIN_LOW_AIR, "攻撃ヘリ", 200);
    Type(8, DOMAIN_SEA, "駆逐艦", 400);
    Type(9, DOMAIN_UNDERWATER, "潜水艦", 500);
  }
  static WeaponRecord& Type(u16 w, u16 domain, const char* name, u16 cost) {
    WeaponRecord& t = DefineType(w, domain, domain == DOMAIN_GROUND ? MOVETYPE_TRACKED : MOVETYPE_HIGH_AIR);
    std::snprintf(t.name, sizeof t.name, "%s", name);
    t.cost = cost;
    t.countries = 0x1;
    t.production = PRODUCTION_PRODUCIBLE;
    t.category = 20;
    t.modes[0].maxFuel = 40;
    return t;
  }
  SiteRecord& Site(u16 type, u16 owner = 1) {
    SiteRecord& s = PlaceSite(kSite, type, owner, 6, 6);
    s.capacity = 6;
    // The dialog is opened without naming a site, so the selected cell is what leads it to this
    // one.
    SelectCell(6, 6, 0);
    return s;
  }
  // Parties of nation 1 waiting in the site.
  void Waiting(int n) {
    for (int i = 0; i < n; ++i) {
      PlaceParty(static_cast<u16>(i), 1, 6, 6).status = PARTYST_HANGAR;
      // A waiting party is listed in the site's stock and not on the map, so the cell is cleared
      // after each placement. The site has to be placed before this helper fills its stock.
      GetMapCell(6, 6)->party = NO_INDEX;
      GetSiteTable()[kSite].stock[i] = static_cast<u16>(i);
    }
  }
  // The weapon list's unit types, or the stock list's rows as their texts' first fields.
  static std::vector<u16> Weapons(HWND d) {
    std::vector<u16> out;
    for (int row = 0; GetListItemRecord(d, ID_PRODUCTION_WEAPONS, row); ++row) {
      out.push_back(GetListItemRecord(d, ID_PRODUCTION_WEAPONS, row)->index);
    }
    return out;
  }
  static std::vector<std::string> Stock(HWND d) {
    std::vector<std::string> out;
    for (int row = 0; GetListItemRecord(d, ID_PRODUCTION_STOCK, row); ++row) {
      std::string name = GetTabField(GetListItemText(d, ID_PRODUCTION_STOCK, row), 0);
      // A blank name becomes an empty string: the search finds nothing, its result plus one wraps
      // to 0, and the erase starts at the front.
      out.push_back(name.erase(name.find_last_not_of(' ') + 1));
    }
    return out;
  }
  // Whether a row of the weapon list shows red text.
  static bool Red(HWND d, int row) {
    RECT r{};
    SendDlgItemMessage(d, ID_PRODUCTION_WEAPONS, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return CountColour(GetDlgItem(d, ID_PRODUCTION_WEAPONS), r, LIST_ROW_REFUSED) > 0;
  }
  static void Add(HWND d, int row) {
    ClickRow(d, ID_PRODUCTION_WEAPONS, row);
    ClickItem(d, ID_PRODUCTION_ADD);
  }
  void Produce(const std::function<void(HWND)>& answer) {
    // The call returns 1 for OK and for Cancel alike, so tests tell the two apart by the funds and
    // parties. The check on opened catches a dialog that never appeared, in which case the
    // answer's expectations would not have run.
    WithDialog([] { EXPECT_EQ(SelProductionDialog(nullptr), 1); }, answer);
    EXPECT_TRUE(opened);
  }
  int Parties() const { return CountNationParties(1); }
};

// The port and the airport have a second kind bit set as well, and still list just their own
// domains. The capital drops types 3, 4 and 5 and keeps 1 and 2.
TEST_F(ProductionTest, ASiteListsTheUnitTypesOfItsCategoryThatTheNationMayProduce) {
  struct Case {
    const char* name;
    u16 type;
    u16 kinds;
    std::vector<u16> weapons;
  } cases[] = {
      {"a port that builds ships and aircraft offers ships", SITETYPE_PORT, 0x4 | 0x1, {8, 9}},
      {"an airport offers high and low air", SITETYPE_AIRPORT, 0x1 | 0x8, {6, 7}},
      {"a capital offers ground", SITETYPE_CAPITAL, 0x2 | 0x8, {1, 2}},
  };
  for (const Case& c : cases) {
    Site(c.type).kinds = c.kinds;
    std::vector<u16> weapons;
    bool airChecked = false;
    Produce([&](HWND d) {
      weapons = Weapons(d);
      // The air control stays hidden, yet its check mark still tells an airport from the other
      // sites.
      airChecked = Checked(d, ID_PRODUCTION_AIR);
      EXPECT_FALSE(Enabled(d, ID_PRODUCTION_ADD));
      EXPECT_FALSE(Enabled(d, ID_PRODUCTION_REMOVE));
      EXPECT_FALSE(Enabled(d, ID_PRODUCTION_INFO));
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ID_PRODUCTION_AIR)));
      EXPECT_EQ(Text(d, ID_PRODUCTION_FUNDS), "10000");
      EXPECT_EQ(Text(d, ID_PRODUCTION_CAPACITY), "6");
      EXPECT_EQ(Text(d, ID_PRODUCTION_STOCK_TITLE), "兵器ストック");
      EXPECT_TRUE(IsProductionDialogOpen());
      ClickItem(d, ID_DIALOG_CANCEL);
    });
    EXPECT_EQ(weapons, c.weapons) << c.name;
    EXPECT_EQ(airChecked, c.type == SITETYPE_AIRPORT) << c.name;
  }
  EXPECT_FALSE(IsProductionDialogOpen());
}

TEST_F(ProductionTest, ASiteThatIsNotTheViewersOrBuildsNothingSaysSoAndCloses) {
  for (u16 owner : {u16{2}, u16{1}}) {
    // Each pass breaks one condition: nation 2's site could build ground units, and nation 1's own
    // site has no kind to build.
    Site(SITETYPE_CAPITAL, owner).kinds = owner == 1 ? 0 : 0x2;
    const Box box = NextBox([] { SelProductionDialog(nullptr); });
    EXPECT_EQ(box.caption, " ");
    EXPECT_EQ(box.text, "この建物では生産できません。");
  }
  EXPECT_EQ(GetNationTable()[0].funds, 10000u);
}

TEST_F(ProductionTest, AnUnaffordableRowIsRedAndCannotBeAddedUntilARemoveFreesTheMoney) {
  Site(SITETYPE_CAPITAL);
  GetNationTable()[0].funds = 6000;
  Produce([&](HWND d) {
    // Funds of 6,000 match the heavy tank's price exactly, which still counts as affordable.
    EXPECT_FALSE(Red(d, 1));
    Add(d, 0);  // 1,000 for the tank: 5,000 left, and the heavy tank's 6,000 is out of reach
    EXPECT_EQ(Text(d, ID_PRODUCTION_FUNDS), "5000");
    EXPECT_EQ(+GetNationTable()[0].funds, 5000u);
    EXPECT_TRUE(Red(d, 1));
    ClickRow(d, ID_PRODUCTION_WEAPONS, 1);
    EXPECT_FALSE(Enabled(d, ID_PRODUCTION_ADD));
    EXPECT_TRUE(Enabled(d, ID_PRODUCTION_INFO));
    ClickRow(d, ID_PRODUCTION_WEAPONS, 1, true);  // a double click adds only what is affordable
    EXPECT_EQ(Stock(d), (std::vector<std::string>{"戦車"}));
    ClickRow(d, ID_PRODUCTION_STOCK, 0);
    EXPECT_TRUE(Enabled(d, ID_PRODUCTION_REMOVE));
    // The two lists share one selection, so choosing a stock row clears the weapon list's.
    EXPECT_EQ(SendDlgItemMessage(d, ID_PRODUCTION_WEAPONS, LB_GETCURSEL, 0, 0), LB_ERR);
    ClickItem(d, ID_PRODUCTION_REMOVE);
    EXPECT_FALSE(Red(d, 1));
    EXPECT_FALSE(Enabled(d, ID_PRODUCTION_REMOVE));  // the only order went
    ClickRow(d, ID_PRODUCTION_WEAPONS, 1, true);
    EXPECT_EQ(Stock(d), (std::vector<std::string>{"重戦車"}));
    EXPECT_EQ(Text(d, ID_PRODUCTION_FUNDS), "0");
    ClickItem(d, ID_DIALOG_CANCEL);
  });
  EXPECT_EQ(+GetNationTable()[0].funds, 6000u);
}

TEST_F(ProductionTest, OrdersStopAtTheSitesCapacityAndTheNationsTwoHundredParties) {
  struct Case {
    const char* name;
    int waiting;
    int elsewhere;
    int made;
  } cases[] = {
      {"six waiting fill a capital", 6, 0, 0},
      {"four waiting leave room for two", 4, 0, 2},
      {"199 parties elsewhere leave room for one", 0, 199, 1},
  };
  for (const Case& c : cases) {
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0);
    // Four tanks cost 4,000, so with 100,000 the money never sets the limit and only room and
    // party count can.
    GetNationTable()[0].funds = 100000;
    Site(SITETYPE_CAPITAL);
    Waiting(c.waiting);
    // These parties stand away from the site and leave its six places free, but they use 199 of
    // the nation's 200 slots.
    for (int i = 0; i < c.elsewhere; ++i) PlaceParty(static_cast<u16>(i), 1, 20, 20);
    const int before = Parties();
    Produce([&](HWND d) {
      // Four orders are tried in each case, more than any case has room for, so the surplus must
      // be refused.
      for (int i = 0; i < 4; ++i) Add(d, 0);
      ClickItem(d, ID_DIALOG_OK);
    });
    EXPECT_EQ(Parties() - before, c.made) << c.name;
    EXPECT_EQ(+GetNationTable()[0].funds, 100000u - 1000u * c.made) << c.name;
  }
}

TEST_F(ProductionTest, CancelPutsTheFundsBackAndOkMakesThePartiesBehindTheWaitingOnes) {
  Site(SITETYPE_CAPITAL);
  Waiting(2);
  std::strcpy(GetPartyTable()[1].name, "第二中隊");
  // A weapon alone makes slot 3 count as taken. With waiting parties in 0 and 1, the free slots
  // are 2, 4, 5 and onwards.
  GetPartyTable()[3].weapon = 1;  // a free slot after the waiting parties is taken
  // Cancel goes first, so the OK pass also proves that nothing of the cancelled orders was left
  // behind.
  for (int ok : {0, 1}) {
    std::vector<std::string> stock;
    Produce([&](HWND d) {
      Add(d, 0);
      Add(d, 1);
      Add(d, 0);
      stock = Stock(d);
      ClickRow(d, ID_PRODUCTION_STOCK, 1);
      EXPECT_FALSE(Enabled(d, ID_PRODUCTION_REMOVE));  // a waiting party is no order
      // The two waiting parties, the one in slot 3 and the three orders make six: orders count
      // before they are confirmed.
      EXPECT_EQ(Text(d, ID_PRODUCTION_PARTIES), " 6/200");
      ClickItem(d, ok ? ID_DIALOG_OK : ID_DIALOG_CANCEL);
    });
    EXPECT_EQ(stock, (std::vector<std::string>{"", "第二中隊", "戦車", "重戦車", "戦車"}));
    if (!ok) {
      EXPECT_EQ(+GetNationTable()[0].funds, 10000u);
      EXPECT_EQ(Parties(), 3);
      EXPECT_EQ(GetWarStatsRecord(1, 1)->spending, 0u);
    }
  }
  // Two tanks at 1,000 and one heavy tank at 6,000 make 8,000.
  EXPECT_EQ(+GetNationTable()[0].funds, 10000u - 8000u);
  EXPECT_EQ(Parties(), 6);
  const SiteRecord& s = GetSiteTable()[kSite];
  const u16 made[] = {2, 4, 5};
  for (int k = 0; k < 3; ++k) {
    // The new parties follow the two waiting ones in the stock, from position 2 on, and skip the
    // taken slot 3.
    EXPECT_EQ(+s.stock[2 + k], made[k]);
    const PartyRecord& p = GetPartyTable()[made[k]];
    EXPECT_EQ(+p.strength, 10);
    EXPECT_EQ(+p.readiness, 30);
    EXPECT_EQ(+p.status, 0x21);
    EXPECT_EQ(+p.fuel, 40);
  }
  const WarStatsRecord& stats = *GetWarStatsRecord(1, 1);
  EXPECT_EQ(stats.spending, 8000u);
  EXPECT_EQ(stats.productionCost, 8000u);
}

TEST_F(ProductionTest, OkWithoutOrdersMakesNothing) {
  Site(SITETYPE_CAPITAL);
  Produce([](HWND d) { ClickItem(d, ID_DIALOG_OK); });
  EXPECT_EQ(Parties(), 0);
  EXPECT_EQ(GetWarStatsRecord(1, 1)->spending, 0u);
  EXPECT_EQ(+GetNationTable()[0].funds, 10000u);
}

}  // namespace
