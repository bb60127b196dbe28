/*
 * Defines the defaulted IMessageTarget destructor out of line.
 */
#include "MessageTarget.h"

namespace Platform {

IMessageTarget::~IMessageTarget() = default;

}  // namespace Platform
