// What the drawing of graphics/ needs from the program around it: the live option switches, the
// Shift flag of the main loop, the unit picture folder, the map view window the animations draw
// on, the two explosion sounds of the map, and the program's quit when its map image is missing.
// The shell installs its own; until then, and in tools and tests, the defaults hold: the settings
// file's default switches (labels and strength digits on), Shift up, the program folder's "unit\"
// folder, no window and no sound.
#pragma once

#include <string>

#include "win/types.h"

class DrawHost {
 public:
  virtual ~DrawHost() = default;
  // The option switch of an OPT_ index (model/host.h); an index beyond the 22 gives 0.
  virtual int OptionSwitch(int option);
  // The Shift flag the main loop keeps: the labels show while it is 1.
  virtual int IsShiftHeld() { return 0; }
  // The folder of the unit pictures "%03d.bmp", ending with a backslash (data folder 1).
  virtual std::string UnitPictureFolder();
  // The map view's map child, whose client area shows the back buffer at (0, 0); null when none.
  virtual HWND MapViewWindow() { return nullptr; }
  // Brings the map view forward among the MDI children.
  virtual void ActivateMapView() {}
  // The map's explosion sounds: 1 "exp1.wav", 2 "exp2.wav", gated as every sound effect is.
  virtual void PlayMapExplosion(int) {}
  // The caption of the program's message boxes.
  virtual std::string ProgramTitle() { return "tvwin"; }
  // Ends the program without writing its settings (UM_QUIT_NO_SAVE to the main frame).
  virtual void QuitWithoutSaving() {}
};

// The installed host; the default one until one is installed. SetDrawHost(nullptr) goes back to
// the default. The host must outlive its installation.
DrawHost& GetDrawHost();
void SetDrawHost(DrawHost* host);
// The switch's value in the settings file's defaults.
int DefaultOptionSwitch(int option);
