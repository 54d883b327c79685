// The drawing host of the program: graphics/ reads the live option switches, the Shift flag, the
// unit picture folder and the map view through it, and plays the map's explosions and quits
// through it. WinMain installs it with SetDrawHost.
#pragma once

class DrawHost;

DrawHost& GetShellDrawHost();
