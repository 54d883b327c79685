// QMLibR, the resource library: dialog templates of the network and debug services (106 debug
// input, 107 timed popup, 108 connecting) and its exports. The program imports only
// GetLibRHandle; the others are the library's samples.
#pragma once

#include "win/types.h"

#define QMLIBR_API __attribute__((visibility("default")))

// The library's module handle, stored by its entry routine when it was loaded; null before.
extern "C" QMLIBR_API HINSTANCE GetLibRHandle();

// A class of one int: the constructor leaves it as it is, assignment copies it.
class QMLIBR_API CQMLibR {
 public:
  CQMLibR();
  CQMLibR& operator=(const CQMLibR& other);
  int value;
};

// Shows a message box with the text and caption "TEST" (when the program that loaded the library
// hosts the window layer) and answers 42.
extern "C" QMLIBR_API int fnQMLibR();
// An exported int, 0.
extern "C" QMLIBR_API int nQMLibR;
