#pragma once

#include <memory>

#include "QorUtilExport.h"

/// Guards against a second instance of a program: instances agree on a lock name, and the one
/// that holds the lock runs. The lock is a file lock in the user's runtime folder, which the
/// system frees when its holder ends in any way, so a crashed instance never blocks the next.
/// Copies share one lock.
class QOR_UTIL_API SingleApp {
public:
    /// Opens (or creates) the lock under `name`; nothing is locked yet.
    explicit SingleApp(const char* name);
    SingleApp(const SingleApp& other);
    SingleApp& operator=(const SingleApp& other);
    /// The last copy frees the lock.
    ~SingleApp();

    /// Tries once, without waiting, to take the lock; true when another instance holds it.
    /// When no lock can be made at all the answer is false, so the program still starts.
    bool IsAlredyRunningThisMachine();
    /// Tries once more to take the lock. A lock a live instance holds stays with it.
    void RemoveAnyway();

private:
    class Impl;
    std::shared_ptr<Impl> _impl;
};
