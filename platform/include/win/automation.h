// Controls of the layer for tests: what would leave the process is recorded instead.
#pragma once

#include <string>
#include <vector>

namespace platform {

// While on, ShellExecute records the argument vector it would start instead of starting it.
void RecordShellOpens(bool on);
// The recorded argument vectors, oldest first; the record is emptied.
std::vector<std::vector<std::string>> TakeShellOpens();

}  // namespace platform
