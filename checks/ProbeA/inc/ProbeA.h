#pragma once

// Exports of ProbeA, in the order of its export table.
#include "check_function_t.h"

QOR_DECLARE_CHECK(CheckEmpty);
QOR_DECLARE_CHECK(CheckDichotomic);
QOR_DECLARE_CHECK(CheckPolitomic);
