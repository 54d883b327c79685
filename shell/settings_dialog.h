// The settings dialog (command 2005, template 116): a tab control with four pages that edit a
// working copy of the option switches. OK and Apply copy it back and tell the frame
// (UM_SOUND_SETTINGS, wParam 1 when anything changed); Cancel drops what was not applied.
#pragma once

#include "model/settings_record.h"
#include "win/dialog.h"

inline constexpr int SETTINGS_TAB_CONTROL = 3600;
inline constexpr int SETTINGS_APPLY = 3601;
inline constexpr int SETTINGS_PAGE_COUNT = 4;

// Runs the dialog modally with the frame as owner, the palettes hidden around it. 1.
int OpenSettingsDialog(HWND frame);
INT_PTR SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The tab control and the four pages inside it.
void CreateSettingsPages(HWND dialog);
// Shows page index and hides the others.
void ShowSettingsPage(int index);
// 1 when the working copy differs from the switches, which then take it; 0 otherwise.
int ApplySettings();
// The open dialog's page windows (null when closed) and working copy (null when closed).
HWND GetSettingsPage(int index);
const u8* GetSettingsWorkingCopy();
