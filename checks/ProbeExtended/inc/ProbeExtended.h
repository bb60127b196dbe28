#pragma once

// Exports of ProbeExtended, in the order of its export table.
#include "check_function_t.h"

QOR_DECLARE_CHECK(CheckRoot);
QOR_DECLARE_CHECK(CheckPolitLetter);
QOR_DECLARE_CHECK(CheckEnglish);
QOR_DECLARE_CHECK(CheckCyrCommaOrfo);
QOR_DECLARE_CHECK(CheckBiologyB7B8);
QOR_DECLARE_CHECK(CheckInterval);
/// Exported as a second name of CheckInterval: one function that never matches.
QOR_DECLARE_CHECK(CheckMatrix);
