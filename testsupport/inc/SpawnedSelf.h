#pragma once

// Starts this test program again with variables added to its environment, its standard output on
// a pipe: a test whose child must begin from a fresh process (a lock held by another process, a
// setting the C library reads once at start-up) tells the child what to do through them.
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace QorTest {

struct SpawnedSelf {
    pid_t pid = 0;  // 0: not started
    int out = -1;   // the read end of the child's standard output
};

/// Starts /proc/self/exe with `variables` ("NAME=value") before the inherited environment.
inline SpawnedSelf SpawnSelf(const std::vector<std::string>& variables) {
    SpawnedSelf spawned;
    int out[2];
    if (::pipe(out) != 0)
        return spawned;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env(variables);
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    const int rc = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return spawned;
    }
    spawned.pid = child;
    spawned.out = out[0];
    return spawned;
}

}  // namespace QorTest
