#include "QorAC.h"

namespace QorAC {

const char* ModuleName() {
    return "QorAC";
}

}  // namespace QorAC
