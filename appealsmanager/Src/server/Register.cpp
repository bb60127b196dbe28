/*
 * Makes the manager and its callback creatable by ProgID, each factory building a fresh object per
 * creation.
 */
#include "AppealsManager.h"
#include "AppealsManagerSlots.h"
#include "FileSystemManager.h"
#include "ObjectFactory.h"
#include "PrintCallback.h"

namespace AppealsManager {

void Register() {
    // Checked first, so an existing registration is left in place.
    if (!ObjectFactory::IsRegistered(kManagerProgId))
        ObjectFactory::Register(kManagerProgId,
                                []() -> IDispatch* { return new FileSystemManager(); });
    if (!ObjectFactory::IsRegistered(kCallbackProgId))
        ObjectFactory::Register(kCallbackProgId,
                                []() -> IDispatch* { return new PrintCallback(); });
}

}  // namespace AppealsManager
