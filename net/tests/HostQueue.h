#pragma once

// The host thread's queue as a test sees it: the listen thread posts received records to it.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "CNetNotification.h"
#include "MessageTarget.h"

/// The host thread's queue: takes over every record posted to it.
class HostQueue : public Platform::IMessageTarget {
public:
    struct Posted {
        UINT message;
        WPARAM wParam;
        std::unique_ptr<CNetNotification> record;
    };

    explicit HostQueue(bool accept = true) : m_accept(accept) {}

    bool Post(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (!m_accept)
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        m_posted.push_back(
            {message, wParam,
             std::unique_ptr<CNetNotification>(reinterpret_cast<CNetNotification*>(lParam))});
        m_changed.notify_all();
        return true;
    }
    LRESULT Send(UINT, WPARAM, LPARAM) override { return 0; }

    /// Waits until `count` records are in; false when they do not come.
    bool WaitFor(size_t count) {
        std::unique_lock<std::mutex> guard(m_lock);
        // Only a guard against a hung listener: no test waits this long when things work.
        return m_changed.wait_for(guard, std::chrono::seconds(20),
                                  [&] { return m_posted.size() >= count; });
    }
    std::vector<Posted>& Records() { return m_posted; }

private:
    bool m_accept;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Posted> m_posted;
};
