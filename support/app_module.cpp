/*
 * Holds one owned module object behind a global pointer, and a separate copy of the resource
 * library handle that stays readable after the object is gone.
 */
#include "app_module.h"

#include <cstring>

#include "lobbyres/qmlibr.h"
#include "program_folder.h"
#include "win/kernel.h"

namespace {

AppModule* g_appModule = nullptr;
HINSTANCE g_resourceLibrary = nullptr;
char g_computerName[17];

}  // namespace

AppModule::AppModule(HINSTANCE instance, HWND mainWindow)
    : mainWindow(mainWindow), instance(instance), modulePath(GetModulePath(instance)),
      resourceLibrary(GetLibRHandle()) {
  g_resourceLibrary = resourceLibrary;
}

AppModule::~AppModule() {
  // Clearing the pointer here lets DestroyAppModule run twice in a row, since the second call
  // deletes null.
  if (g_appModule == this) g_appModule = nullptr;
}

AppModule* CreateAppModule(HINSTANCE instance, HWND mainWindow) {
  DestroyAppModule();
  g_appModule = new AppModule(instance, mainWindow);  // owned until DestroyAppModule
  return g_appModule;
}

void DestroyAppModule() { delete g_appModule; }

AppModule* GetAppModule() { return g_appModule; }

HINSTANCE GetResourceDllHandle() { return g_resourceLibrary; }

AppObject* NewAppObject() { return new AppObject; }  // deleted by DeleteAppObject

void DeleteAppObject(AppObject* object) { delete object; }

const char* GetLocalComputerName() {
  // GetComputerName overwrites the size, so it is set to the full buffer again on each call.
  DWORD size = sizeof g_computerName;
  return GetComputerName(g_computerName, &size) ? g_computerName : nullptr;
}
