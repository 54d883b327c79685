#include "model/production.h"

#include <cstdio>
#include <cstring>

#include "model/host.h"
#include "model/tables.h"
#include "support/file_object.h"
#include "support/program_folder.h"

int LoadProductFile(int, u8* buffer) {
  char path[512];
  std::snprintf(path, sizeof path, "%sproduct.rnp", GetProgramFolder());
  FileObject file;
  if (!file.OpenFileWithMode(path, FILEMODE_GAME_READ, nullptr)) {
    ShowMessage("product.rnp", MSG_CANNOT_OPEN);
    return 0;
  }
  u8 image[sizeof(FileHeader) + PRODUCT_TABLE_SIZE];
  if (file.ReadFileObject(image, sizeof image) != static_cast<std::int32_t>(sizeof image)) {
    ShowMessage("product.rnp", MSG_CANNOT_READ);
    return 0;
  }
  std::memcpy(buffer, image + sizeof(FileHeader), PRODUCT_TABLE_SIZE);
  return 1;
}
