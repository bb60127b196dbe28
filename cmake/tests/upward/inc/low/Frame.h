#pragma once
// A public header beside its layer is held to that layer.
#include "Panel.h"
