// Small BMP images made in code, and a program folder of their own for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/recording_host.h"
#include "fixtures/temp_folder.h"
#include "graphics/dib.h"

// An 8-bit bottom-up BMP of width x height: pixel (x, y), y from the top, is pixel(x, y); colour i
// is (i, 255 - i, i / 2).
template <typename Pixel>
std::vector<BYTE> MakeBmp8(int width, int height, Pixel pixel, bool fileHeader = true) {
  PackedDibPtr dib(CreatePackedDib8(width, height, nullptr));
  RGBQUAD* c = DibColours(dib.get());
  for (int i = 0; i < 256; ++i) c[i] = {static_cast<BYTE>(i / 2), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0};
  int stride = (width + 3) & ~3;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) DibPixels(dib.get())[(height - 1 - y) * stride + x] = static_cast<BYTE>(pixel(x, y));
  }
  std::vector<BYTE> bytes = BmpFileBytes(dib.get());
  if (!fileHeader) bytes.erase(bytes.begin(), bytes.begin() + 14);
  return bytes;
}

inline std::string AsString(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A test with a recording host and the program folder in a temporary folder.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a picture into the program folder.
  void Put(const std::string& name, const std::vector<BYTE>& bytes) { folder_.Write(name, AsString(bytes)); }
  std::string InFolder(const std::string& name) const { return folder_.File(name); }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const;

  RecordingHost host_;
  TempFolder folder_;
  std::string savedFolder_;
};
