// Game start, saving, the settings dialog, the about box, the opening's set-up and the sound glue,
// as the frame and the host call them. Their bodies in start_and_sound.cpp stand in until they
// are built.
#pragma once

#include "shell/game_start.h"
#include "shell/music.h"
#include "shell/opening.h"
#include "shell/save_game.h"
#include "shell/settings_dialog.h"
#include "shell/sound_glue.h"
#include "win/user.h"

int OpenAboutDialog(HWND frame);
