/*
 * Answers the rules' requests about the frame, its timers, the settings and the battle display,
 * mostly by forwarding to the shell's free functions. The frame is looked up on each call, and the
 * calls that need an existing window do nothing without one.
 */
#include "shell/shell_host.h"

#include "graphics/bitmap_helpers.h"
#include "model/messages.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "realfight/realfight.h"
#include "shell/main_frame.h"
#include "shell/ui_messages.h"
#include "shell/window_table.h"
#include "win/dialog.h"

ShellGameHost& GetShellHost() {
  static ShellGameHost host;
  return host;
}

// A null caption becomes "" because Windows would otherwise title the box "Error".
int ShellGameHost::MessageBox(const char* text, const char* caption, std::uint32_t type) {
  return ::MessageBox(GetMainFrame(), text ? text : "", caption ? caption : "", type);
}

void ShellGameHost::ShowMessage(const char* caption, int code) { ShowMessageBox(caption, code); }

void ShellGameHost::SetWaitCursor(int on) { ShowWaitCursor(on); }

void ShellGameHost::RequestGameOver() { RequestFrameGameOver(); }

// The :: is needed: the bare name would find this member and recurse.
int ShellGameHost::IsGameOpen() { return ::IsGameOpen() != 0; }

int ShellGameHost::SetTurnAlertTimer(int on) {
  HWND frame = GetMainFrame();
  if (!frame) return 0;
  if (!on) {
    KillTimer(frame, TIMER_TURN_ALERT);
    return 0;
  }
  return SetTimer(frame, TIMER_TURN_ALERT, TURN_ALERT_PERIOD, nullptr) != 0;
}

void ShellGameHost::StopFrameFlash() {
  if (HWND frame = GetMainFrame()) FlashWindow(frame, FALSE);
}

int ShellGameHost::IsCentringOff() { return GetSettings() && GetSettings()->veltrin != 0; }

// Posted, so the caller goes on before the frame handles it; NotifyHqViewMoved sends and returns
// after the handling.
void ShellGameHost::RequestPhaseAdvance() {
  if (HWND frame = GetMainFrame()) PostMessage(frame, UM_ADVANCE_PHASE, 0, 0);
}

void ShellGameHost::NotifyHqViewMoved() {
  if (HWND hq = GetToolWindow(WIN_HQ)) SendMessage(hq, UM_HQ_VIEW_MOVED, 0, 0);
}

int ShellGameHost::IsOptionOn(int option) { return IsOptionSwitchOn(option); }

void ShellGameHost::ShowRealFight(const BattleForecastRecord& battle) { ::ShowRealFight(GetMainFrame(), &battle); }
