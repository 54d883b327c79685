/*
 * Points the program folder at the fixture's temporary folder for each test, restores it
 * afterwards, and lists recorded message boxes as "caption: text", oldest first.
 */
#include "bmp_fixture.h"

#include "support/program_folder.h"

void PictureTest::SetUp() {
  savedFolder_ = GetProgramFolder();
  SetProgramFolder(folder_.path().c_str());
}

void PictureTest::TearDown() { SetProgramFolder(savedFolder_.c_str()); }

std::vector<std::string> PictureTest::Messages() const {
  std::vector<std::string> out;
  for (const HostCall& call : host_.calls) {
    if (call.what == "MessageBox") out.push_back(call.caption + ": " + call.text);
  }
  return out;
}
