// A reader of the string values of a module's version block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

// Keys of GetVersionString, 1 to 12.
inline constexpr int VERSION_COMMENTS = 1;
inline constexpr int VERSION_COMPANY_NAME = 2;
inline constexpr int VERSION_FILE_DESCRIPTION = 3;
inline constexpr int VERSION_FILE_VERSION = 4;
inline constexpr int VERSION_INTERNAL_NAME = 5;
inline constexpr int VERSION_LEGAL_COPYRIGHT = 6;
inline constexpr int VERSION_LEGAL_TRADEMARKS = 7;
inline constexpr int VERSION_ORIGINAL_FILENAME = 8;
inline constexpr int VERSION_PRIVATE_BUILD = 9;
inline constexpr int VERSION_PRODUCT_NAME = 10;
inline constexpr int VERSION_PRODUCT_VERSION = 11;
inline constexpr int VERSION_SPECIAL_BUILD = 12;

class VersionInfo {
 public:
  VersionInfo() = default;
  virtual ~VersionInfo() = default;  // DeleteVersionInfo
  VersionInfo(const VersionInfo&) = delete;
  VersionInfo& operator=(const VersionInfo&) = delete;

  // The value of key (1 to 12) under the reader's translation, valid until the next call; null
  // without a version block, for an unknown key and for a value the block does not hold.
  const char* GetVersionString(int key);

  std::uint32_t translationIndex = 1;  // 1 "041104b0", 2 "040904E4"
  char translation[16] = {};
  std::vector<BYTE> block;             // empty: the file has no version block
  std::string lastValue;
};

// Reads the version block of the file (null: the program file of the AppModule). The reader is
// made even when the file has no block; the caller deletes it.
VersionInfo* OpenVersionInfo(const char* path);
