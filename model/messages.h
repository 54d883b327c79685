// The program's own window messages and the timers of the shell's windows: numbers only, so that
// every folder can include this without anything else. Messages are sent unless marked posted.
// 1025 to 1027 mean one thing to the two battle-scene windows (RFM_) and another to the frame.
#pragma once

// To both battle-scene windows.
inline constexpr unsigned RFM_DESTROY = 1025;  // posted by the frame at its end: destroy yourself
inline constexpr unsigned RFM_START = 1026;    // start the scene at frame 0
// The scene ends; the defender resets it and tells the frame. wParam 0 for the scene showing, else
// the number of the scene it was posted for (an end posted for a scene already over does nothing).
inline constexpr unsigned RFM_END = 1027;

// To the frame from the battle display.
inline constexpr unsigned UM_SET_FIGHT_DIALOG = 1026;  // wParam: the waiting dialog, target of 1027
inline constexpr unsigned UM_FIGHT_DONE = 1027;        // posted: passed on to the stored dialog, which closes

// To the map child.
inline constexpr unsigned UM_PLAY_BOMB_PATTERN = 1029;

// To the tool windows.
inline constexpr unsigned UM_REFRESH = 1124;         // wParam: rebuild flag; redraw from the game tables
inline constexpr unsigned UM_HQ_VIEW_MOVED = 1125;   // to the HQ map: the view rectangle moved
inline constexpr unsigned UM_SCROLL_TO = 1126;       // to the map view frame: lParam x (low), y (high)
inline constexpr unsigned UM_NATION_CHANGED = 1134;  // wParam: the current nation

// To the frame.
inline constexpr unsigned UM_ADVANCE_PHASE = 1135;    // off-line: run the phase loop; network: ask for it
inline constexpr unsigned UM_GAME_OVER = 1136;        // posted: close the decided game without a question
inline constexpr unsigned UM_ACTING_PROGRESS = 1137;  // to the acting window: wParam 0..100, 0xFFFF closes
inline constexpr unsigned UM_SOUND_SETTINGS = 1138;   // wParam: the sound settings changed

// The network block.
inline constexpr unsigned UM_NET_NOTIFY = 2026;         // from the receive thread: wParam id (low), extra (high)
inline constexpr unsigned UM_NET_RETARGET = 2027;       // register the frame again as receiver of 2026
inline constexpr unsigned UM_CHAT_ENABLE = 2028;        // to the chat dialog: wParam enable, lParam mode
inline constexpr unsigned UM_CHAT_CLOSE = 2029;         // to the chat dialog: close yourself
inline constexpr unsigned UM_NETSETUP_SETTINGS = 2030;  // to the set-up dialog: every player's settings arrived
inline constexpr unsigned UM_NETSETUP_COUNTRY = 2031;   // to the set-up dialog: one player's countries arrived
inline constexpr unsigned UM_NET_GAME_STARTED = 2032;   // the frame answers 1
inline constexpr unsigned UM_START_NET_GAME = 2033;     // start the network scenario game; answers 1
inline constexpr unsigned UM_NETSETUP_ROW = 2034;       // to the set-up dialog: a country row changed
inline constexpr unsigned UM_QUIT_NO_SAVE = 2035;       // quit without writing the settings
inline constexpr unsigned UM_CLOSE_GAME = 2036;         // close the game; answers 1
inline constexpr unsigned UM_INIT_SOUND = 2038;         // start the sound system
inline constexpr unsigned UM_WIPE_DONE = 2039;          // posted to a wiped window when its wipe ends

// Timers.
inline constexpr unsigned TIMER_TURN_ALERT = 30583;  // on the frame, 500 ms: each tick flashes its caption
inline constexpr unsigned TURN_ALERT_PERIOD = 500;
