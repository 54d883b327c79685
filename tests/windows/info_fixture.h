// The information windows' tests: a clean headless desktop on a virtual clock, the game tables of
// an empty world with a recording host, and the program's frame made in a program folder of its own
// that links the data set's pictures, with every window class registered and the map sheets and
// palette loaded.
#pragma once

#include <string>

#include "fixtures/desktop.h"
#include "fixtures/recording_host.h"
#include "fixtures/temp_folder.h"
#include "win/gdi.h"

class InfoWindowTest : public DesktopTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Nation 1 played here and nation 2 by the computer, each its own ally, with their names when given.
  static void TwoNations(const char* blue = nullptr, const char* red = nullptr);
  // The colour a point of a window's client area shows on the desktop.
  static COLORREF PixelAt(HWND window, int x, int y);
  // How many pixels of a client rectangle show the colour.
  static int CountColour(HWND window, RECT r, COLORREF colour);
  // Whether the window waits to be painted.
  static bool NeedsPaint(HWND window);
  // Draws the windows made from here on with the installed faces, as a person sees them, rather
  // than with the built-in face of fixed metrics (every box alike); fails the test when a face file
  // is missing. A test that keeps a screenshot calls it before it makes its windows.
  static void DrawWithInstalledFaces();
  // Saves the window as it shows into the build folder's screenshots, for a person to look at.
  static void KeepScreenshot(HWND window, const std::string& name);

  TempFolder folder_;
  RecordingHost host;
  HWND frame = nullptr;
  HWND client = nullptr;
};
