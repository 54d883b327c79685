/*
 * Keeps one record of busy state, without a lock, which messages and departures change slot by
 * slot and IsAnyPeerBusy reads as a whole.
 */
#include "net/peer_busy.h"

#include "net/net_messages.h"

namespace {

struct PeerBusy {
  u32 word = 0;
  u32 bits = 0;
  u32 value[NET_SLOT_COUNT] = {};
};
PeerBusy g_busy;

// Slot 0 has the top bit, 0x80000000, and slot 1 has 0x40000000. The shift needs a slot below 32,
// so callers test the range first.
u32 BitOf(u32 slot) { return 1u << (31 - slot); }

}  // namespace

void ResetPeerBusy() { g_busy = PeerBusy{}; }

void SetPeerBusyWord(u32 word) { g_busy.word = word; }
u32 GetPeerBusyWord() { return g_busy.word; }

void OnPeerBusy(u32 slot, u32, u32 on) {
  if (slot >= NET_SLOT_COUNT) return;
  if (on)
    g_busy.bits |= BitOf(slot);
  else
    g_busy.bits &= ~BitOf(slot);
  g_busy.value[slot] = on;
}

void ClearPeerBusy(u32 slot) {
  if (slot >= NET_SLOT_COUNT) return;
  g_busy.bits &= ~BitOf(slot);
  g_busy.value[slot] = 0;
}

int IsPeerBusy(u32 slot) { return slot < NET_SLOT_COUNT && (g_busy.bits & BitOf(slot)) ? 1 : 0; }

int IsAnyPeerBusy() { return g_busy.word || g_busy.bits ? 1 : 0; }

u32 GetPeerBusyValue(u32 slot) { return slot < NET_SLOT_COUNT ? g_busy.value[slot] : 0; }
