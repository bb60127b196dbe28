#include "Low.h"
#include "Neutral.h"
