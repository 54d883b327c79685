// The program's side of network play: the windows and the frame that the network's notifications
// reach (net/net_ui_link.h), installed once the frame exists.
#pragma once

void InstallNetUi();
void RemoveNetUi();
