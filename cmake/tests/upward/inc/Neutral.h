#pragma once
// No source of its own: it lies as high as what it includes.
#include "High.h"
