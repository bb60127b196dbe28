#include "Low.h"
#include "Fix.h"
