// The game's sounds, synthesized: the button's click, the movement sounds of the eight kinds of
// movers, the explosions and the bomb, the ten turn chimes, the two end-of-game jingles, the music
// tracks (short loops) and the seventeen fire sounds of the dialog battle display, which the
// program carries as its own WAVE resources.
#pragma once

#include <string>
#include <vector>

namespace sounds {

struct SoundFile {
  std::string name;   // a path below the program folder ("chime/chime00.wav"), or a resource name
  std::string bytes;  // a PCM WAVE file
  bool resource;      // embedded in the program rather than written to the folder
};

// Every sound of the data set.
std::vector<SoundFile> GameSounds();
// Writes the folder's sounds; false with the reason in error.
bool WriteSoundFiles(const std::string& folder, std::string& error);
// Writes the resource table source of the embedded sounds (kGameWaves, "WAVE" resources).
bool WriteSoundResourceSource(const std::string& path, std::string& error);

}  // namespace sounds
