// The regional force summary of the map (64 regions of 8 x 8 cells: strengths, parties by nation
// and domain, sites by owner) and the second, situation-driven production planner, which queues
// production codes from the nation's forces and threats. Its unit-type chooser makes no choice
// yet, so the planner buys nothing.
#pragma once

#include <cstddef>

#include "model/records.h"

inline constexpr int REGION_COUNT = 64;
inline constexpr int REGION_SIZE = 8;
inline constexpr std::size_t REGION_RECORD_SIZE = 530;
inline constexpr std::size_t REGION_SUMMARY_SIZE = REGION_COUNT * REGION_RECORD_SIZE;
inline constexpr int PLAN_SITE_LIMIT = 100;
inline constexpr int PLAN_QUEUE_LIMIT = 16;

#pragma pack(push, 1)
struct RegionRecord {
  u16 strength[NATION_COUNT];
  u8 parties[NATION_COUNT];
  // One row of 54 bytes a nation (row n at byte 54 n), whose first five bytes count its parties per
  // domain 0..4; the last row runs into the site counts, which only its first bytes are used before.
  u8 domainRows[485];
  u8 sites[10];  // sites per owner 0..9
  u8 rest[REGION_RECORD_SIZE - 522];
};
#pragma pack(pop)
static_assert(sizeof(RegionRecord) == REGION_RECORD_SIZE);
static_assert(offsetof(RegionRecord, parties) == 18);
static_assert(offsetof(RegionRecord, domainRows) == 27);
inline constexpr int REGION_ROW_SIZE = 54;
static_assert(offsetof(RegionRecord, sites) == 512);

struct TargetCell {
  u16 x;
  u16 y;
};

// One entry of the planner's site list.
struct PlanSite {
  u16 site;  // 65535 ends the list
  u16 freePlaces;
  u16 kinds;
  u16 reachable;
  u16 distance;      // to the reference point
  u16 goalDistance;  // to the goal capital
};
static_assert(sizeof(PlanSite) == 12);

int AllocRegionSummary();
void FreeRegionSummary();
void ClearRegionSummary();
void BuildRegionSummary();
// The target cell of the thinking nation (255, 255 when none is set).
TargetCell PickTargetRegion();
const RegionRecord* GetRegionSummary();
TargetCell GetRegionTarget(unsigned nation);

void GoThinkBuy();
int IsThinkNationStrong();
int BuildProductionSiteList();
void CountUnitsByDomain(int counts[5]);
void CountUnitsByClassAndDomain(int counts[11][5]);
int BuildProductionQueue();
int QueueProductionCode(u8 code);
void RunProductionQueue();
// The unit type for a domain group, a production code and a price limit; 65535 for none.
u16 PickQueueType(int domainGroup, u8 code, u32 limit);
int PickQueueSite(u16 kinds);
const u8* GetProductionQueue(int& length);
const PlanSite* GetPlanSites();
