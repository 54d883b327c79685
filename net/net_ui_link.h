// What network play asks of the program's windows: the set-up dialog, the chat window, the frame's
// end of a game and the loading of a received map. The shell installs its link; until then (and in
// programs without windows) the null link does nothing and answers 0.
#pragma once

#include "net/net_messages.h"
#include "win/types.h"

class NetUiLink {
 public:
  virtual ~NetUiLink() = default;

  // A received map (NETDATA_MAP) or game image, already checked and applied to the tables:
  // written as temp.wfm in the program folder and rendered. 1 on success.
  virtual int LoadReceivedImage(u16) { return 0; }
  // The host's own map images of the file it sent (it plays the file it read).
  virtual int RenderSentImage(const char*) { return 0; }

  // The set-up dialog (the codes of the set-up protocol).
  virtual void OnWelcome() {}
  virtual void ShowSetupPlayerRows(const TvcSlotDataMessage&) {}
  virtual void CancelNetSetup() {}
  virtual void OnHostSelectingMap() {}
  virtual void StartSetupTimer() {}
  virtual void OnCountrySetting(u16 /*current slot*/) {}
  virtual void OnSettingsUpdate(u16 /*current slot*/) {}
  virtual void CloseSetupDialog() {}
  virtual void OnPlayerReady(u16) {}
  // Host: every guest confirmed the transfer of a map or game.
  virtual void OnTransferConfirmed(u16 /*kind*/) {}

  // Code 12: the chat line (1 when shown).
  virtual int AddChatLine(const TvcChatMessage&) { return 0; }

  // The frame's end of a finished game (1 when it closes), and the mark of a game the host ended.
  virtual int CloseIfGameOver() { return 0; }
  virtual void MarkGameOver() {}
};

NetUiLink& GetNetUi();
// Null goes back to the null link. The link must outlive its installation.
void SetNetUi(NetUiLink* link);
