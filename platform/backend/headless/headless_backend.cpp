// The headless backend: the desktop stays in memory (the windows' own pixels, composed when a test
// asks), input comes from the automation calls, and time runs on a virtual clock.
#include "backend/backend.h"

namespace platform {
namespace {

class HeadlessBackend : public Backend {
 public:
  bool CreateDesktop(int, int, std::string&) override { return true; }
  void Present(const RECT&, const ComposeDesktop&) override {}
  void PollInput() override {}
  Clock* GetClock() override { return &clock_; }

 private:
  VirtualClock clock_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform
