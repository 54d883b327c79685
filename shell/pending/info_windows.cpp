// Stand-ins of the information windows, and the host calls that reach them.
#include "shell/pending/info_windows.h"

#include "shell/shell_host.h"

void ShowActingWindow() {}
int SetActingProgress(i16) { return 1; }


void ShellGameHost::OpenActingWindow() {}
void ShellGameHost::SetActingProgress(u16 progress) { ::SetActingProgress(static_cast<i16>(progress)); }
