// Process-wide facts of the support library: the program's instance, main window and file path,
// and the module handle of the resource library QMLibR, whose dialog templates the support
// library shows. Beside them the application object that start-up creates, and the computer name.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

class AppModule {
 public:
  AppModule(HINSTANCE instance, HWND mainWindow);
  virtual ~AppModule();  // DeleteAppModule
  AppModule(const AppModule&) = delete;
  AppModule& operator=(const AppModule&) = delete;

  HWND mainWindow;
  HINSTANCE instance;
  std::string modulePath;      // full path of the program file, of any length
  HINSTANCE resourceLibrary;   // from GetLibRHandle
};

// Creates the one module object (replacing one made before) and returns it.
AppModule* CreateAppModule(HINSTANCE instance, HWND mainWindow);
void DestroyAppModule();
// The module object, or null.
AppModule* GetAppModule();
// The resource library's module handle (also kept apart from the module object); null before
// CreateAppModule.
HINSTANCE GetResourceDllHandle();

// The application object: created at start-up, deleted at shut-down; it holds nothing in use.
class AppObject {
 public:
  AppObject() = default;
  virtual ~AppObject() = default;  // DeleteAppObject
  std::uint32_t word = 0;
};
AppObject* NewAppObject();
void DeleteAppObject(AppObject* object);

// The computer's name in a process-wide buffer of 17 bytes, or null when it cannot be read.
const char* GetLocalComputerName();
