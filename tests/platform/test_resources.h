// The test program's resource tables (test_resources.cpp).
#pragma once

#include "win/resource_tables.h"

// Its Japanese "TestDialogBox".
const platform::DialogResource& TestDialog();
