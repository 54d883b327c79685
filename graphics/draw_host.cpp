/*
 * Answers the drawing code through whichever host is installed, or through a built-in one that
 * lives as long as the program.
 */
#include "graphics/draw_host.h"

#include "model/host.h"
#include "support/program_folder.h"

namespace {

constexpr unsigned char kDefaults[OPTION_SWITCH_COUNT] = {1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0,
                                                          3, 0, 1, 1, 1, 0, 34, 0, 0, 1, 0};
DrawHost g_defaultHost;
DrawHost* g_host = nullptr;

}  // namespace

int DefaultOptionSwitch(int option) { return option >= 0 && option < OPTION_SWITCH_COUNT ? kDefaults[option] : 0; }

int DrawHost::OptionSwitch(int option) { return DefaultOptionSwitch(option); }

std::string DrawHost::UnitPictureFolder() { return std::string(GetProgramFolder()) + "unit\\"; }

// Looked up at each call, so installing or removing a host takes effect on the next request.
DrawHost& GetDrawHost() { return g_host ? *g_host : g_defaultHost; }
void SetDrawHost(DrawHost* host) { g_host = host; }
