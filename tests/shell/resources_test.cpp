// The program's resource tables, joined from the files of many windows: every id is found once.
#include <gtest/gtest.h>

#include <set>

#include "win/menu.h"
#include "win/resource.h"

extern "C" const platform::ModuleResources* ModuleResourceTable();

namespace {

// Walks a menu tree depth first. An entry with a submenu gives only the ids below it, and an entry
// with neither submenu nor text gives none. Copies are kept, which is what lets the caller count
// an id that occurs twice.
void CollectIds(const platform::MenuItemResource* items, std::size_t count, std::multiset<int>& ids) {
  for (std::size_t i = 0; i < count; ++i) {
    if (items[i].items) {
      CollectIds(items[i].items, items[i].itemCount, ids);
    } else if (items[i].text) {
      ids.insert(items[i].id);
    }
  }
}

TEST(ProgramResources, EveryStringMenuItemAndAcceleratorIdIsDefinedOnce) {
  const platform::ModuleResources& r = *ModuleResourceTable();
  std::multiset<unsigned> strings;
  for (const auto& s : r.strings) strings.insert(s.id);
  // The loop meets each copy of an id, so an id defined twice is reported twice.
  for (unsigned id : strings) EXPECT_EQ(strings.count(id), 1u) << "string " << id;
  std::multiset<int> items;
  for (const auto& m : r.menus) CollectIds(m.items.data(), m.items.size(), items);
  for (int id : items) EXPECT_EQ(items.count(id), 1u) << "menu item " << id;
  for (const auto& a : r.accelerators) {
    // The set starts afresh for each table: two tables may share a key, while one table may not
    // repeat the same pair of flags and key.
    std::set<std::pair<int, int>> keys;
    for (const ACCEL& e : a.entries) EXPECT_TRUE(keys.insert({e.fVirt, e.key}).second) << "key " << e.key;
  }
}

TEST(ProgramResources, TheFrameFindsItsMenuAcceleratorsAndStrings) {
  HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(182));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 7);
  DestroyMenu(menu);
  HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(300));
  ASSERT_NE(table, nullptr);
  // With a null destination CopyAcceleratorTable copies nothing and returns the number of entries.
  EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 21);
  DestroyAcceleratorTable(table);
  char text[80];
  for (UINT id = 22000; id <= 22021; ++id) EXPECT_GT(LoadString(nullptr, id, text, sizeof text), 0) << id;
}

}  // namespace
