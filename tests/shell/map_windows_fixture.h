// The map windows on the headless desktop: the program's frame in a program folder that links the
// build's data set, the program's own hosts (the game dialogs' stand-ins answering), and a scenario
// started as the scenario picker's new game starts it, with the map view, the command window and
// the palettes open.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"
#include "shell_fixture.h"

class MapWindowsTest : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame as the settings place it (a 1024 x 768 frame by default, the map view a normal window
  // at (0, 0) of 800 x 600, the tool window and the HQ map right of it, docking on); null on failure.
  HWND OpenFrame(std::vector<std::string> settings = {});
  // The scenario of the picker's row started in the frame: its map rendered, the map view and the
  // saved palettes opened, the current nation's capital in view, the phase loop asked for. 1 on
  // success.
  int StartGame(const std::string& identifier);
  // The frame and a game of QTV2002_1-1 whose tables are then the action world of the headless
  // person (headless_person.h): plain land, nation 1 a person here in its action phase, fog off,
  // no victory conditions, and a party of each nation in the corner (parties 199 and 399).
  int StartActionWorld();
  // Runs the thread's messages through the frame's translation until nothing is due.
  static void Pump();

  // A point of the map child's client area at the centre of a cell of the map.
  static POINT CellPoint(int x, int y);
  // Clicks the map child on a cell as a person does (a move of the mouse, the left button).
  static void ClickCell(int x, int y, int button = 0x01);
  // Clicks a child control of a window (the centre of its rectangle).
  static void ClickControl(HWND parent, int id);
  // The text of the map view's coordinate pane.
  static std::string CoordinateText();

  HACCEL accelerators_ = nullptr;
};
