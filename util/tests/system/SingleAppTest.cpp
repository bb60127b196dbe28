/*
 * Tests SingleApp, a per-machine guard keyed by a name, whose lock lives under XDG_RUNTIME_DIR;
 * the fixture points that variable at a fresh temporary folder. To test a lock held by another
 * process, the test program starts itself again with kHoldVariable set. In that child a static
 * initializer takes the lock, writes "held" or "busy" and sleeps until the fixture kills it. The
 * cases cover guards in one process, copies sharing one lock, a killed holder, RemoveAnyway and an
 * unusable lock folder.
 */
#include "SingleApp.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EnvGuard.h"
#include "SpawnedSelf.h"
#include "TempDir.h"

namespace {

// The value of this variable is the guard name the child should take.
const char kHoldVariable[] = "QOR_TEST_SINGLEAPP_HOLD";

// Started as a child with the variable set, this program only takes the named lock, reports
// what it got on its standard output and waits to be killed; the tests never run in it.
const bool g_holder = [] {
    // In an ordinary test run the variable is unset, so this returns false at once and the tests
    // run as usual.
    const char* name = std::getenv(kHoldVariable);
    if (!name)
        return false;
    // The guard is static so that it and its lock last until the process is killed, not just until
    // the lambda returns.
    static SingleApp app(name);
    const bool busy = app.IsAlredyRunningThisMachine();
    (void)!::write(STDOUT_FILENO, busy ? "busy\n" : "held\n", 5);
    // pause returns after any handled signal, so it is looped. Only the SIGKILL from the fixture
    // ends the child.
    for (;;)
        ::pause();
}();

class SingleAppTest : public ::testing::Test {
protected:
    // Kills and reaps a holder that is still running, so no lock or zombie outlives the test.
    void TearDown() override {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }

    // Starts this program as a lock holder and returns what it reported.
    std::string StartHolder(const std::string& name) {
        // The child gets the extra environment entry "NAME=value". A pid of zero means it could
        // not be started.
        const QorTest::SpawnedSelf child =
            QorTest::SpawnSelf({std::string(kHoldVariable) + "=" + name});
        if (!child.pid)
            return "not started";
        m_child = child.pid;
        std::string said;
        char buffer[16];
        ssize_t n;
        // Reads until a newline has arrived or read returns 0 or -1, so a reply split over several
        // reads is still joined.
        while (said.find('\n') == std::string::npos &&
               (n = ::read(child.out, buffer, sizeof buffer)) > 0)
            said.append(buffer, static_cast<size_t>(n));
        ::close(child.out);
        return said;
    }

    void KillHolder() {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        // Zeroing the pid keeps TearDown from killing the same process again.
        m_child = 0;
    }

    // Members are built in declaration order: the folder first, then its path, then the variable
    // that points at it.
    QorTest::TempDir m_temp{"qor-single"};
    const std::string m_dir = m_temp.Path().string();
    QorTest::EnvGuard m_runtime{"XDG_RUNTIME_DIR", m_dir};
    pid_t m_child = 0;
};

TEST_F(SingleAppTest, SecondGuardInOneProcessSeesTheFirst) {
    {
        SingleApp first("Quillet.Станция");
        EXPECT_FALSE(first.IsAlredyRunningThisMachine());
        // The copy shares the lock it was copied from and does not try to take it again.
        SingleApp copy = first;
        EXPECT_FALSE(copy.IsAlredyRunningThisMachine()) << "copies share the held lock";
        SingleApp second("Quillet.Станция");
        EXPECT_TRUE(second.IsAlredyRunningThisMachine());
        // A name containing a slash and a backslash gives a lock of its own and does not clash
        // with the first one.
        SingleApp other("Quillet/Другая\\станция");
        EXPECT_FALSE(other.IsAlredyRunningThisMachine());
        EXPECT_TRUE(second.IsAlredyRunningThisMachine());
    }
    // first and copy are both gone now, so the lock has been freed.
    SingleApp next("Quillet.Станция");
    EXPECT_FALSE(next.IsAlredyRunningThisMachine()) << "the last copy frees the lock";
}

TEST_F(SingleAppTest, KilledHolderDoesNotBlockTheNextStart) {
    ASSERT_EQ(StartHolder("Quillet.Holder"), "held\n");
    SingleApp app("Quillet.Holder");
    EXPECT_TRUE(app.IsAlredyRunningThisMachine());
    app.RemoveAnyway();  // a live holder keeps its lock
    EXPECT_TRUE(app.IsAlredyRunningThisMachine());

    KillHolder();
    // The holder's lock died with it, so this call finds the lock free and takes it. That is why
    // the next holder reports busy.
    EXPECT_FALSE(app.IsAlredyRunningThisMachine());
    EXPECT_EQ(StartHolder("Quillet.Holder"), "busy\n");
}

TEST_F(SingleAppTest, RemoveAnywayTakesAFreedLock) {
    ASSERT_EQ(StartHolder("Quillet.Crash"), "held\n");
    SingleApp app("Quillet.Crash");
    EXPECT_TRUE(app.IsAlredyRunningThisMachine());
    KillHolder();
    app.RemoveAnyway();
    // RemoveAnyway took the lock the dead holder left, so a new holder finds it busy.
    EXPECT_EQ(StartHolder("Quillet.Crash"), "busy\n");
}

// With a lock folder that does not exist, the guard reports no other copy running instead of
// blocking the start.
TEST_F(SingleAppTest, UnusableLockFolderLetsTheProgramStart) {
    ::setenv("XDG_RUNTIME_DIR", (m_dir + "/missing").c_str(), 1);
    SingleApp app("Quillet.Nowhere");
    EXPECT_FALSE(app.IsAlredyRunningThisMachine());
}

}  // namespace
