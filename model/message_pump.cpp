#include "model/message_pump.h"

int PumpWaitingMessage() { return PUMP_EMPTY; }

void WaitForMessage(unsigned) {}
