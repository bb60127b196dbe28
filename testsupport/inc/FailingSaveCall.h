#pragma once

// A file layer for the safe save that fails its k-th call (counting from 1) with EIO, so a test
// can fail a save at every call in turn. A test program that includes this links QorPlatform and
// adds platform/Src to its include path.
#include <cerrno>

#include "SafeSaveFileLayer.h"

namespace QorTest {

class FailingSaveCall : public QorPlatform::Internal::SafeSaveFileLayer {
public:
    explicit FailingSaveCall(int k) : m_k(k) {}
    int calls = 0;
    int MakeTemp(char* t) override { return Hit() ? Fail() : SafeSaveFileLayer::MakeTemp(t); }
    ssize_t Write(int fd, const void* d, size_t n) override {
        return Hit() ? Fail() : SafeSaveFileLayer::Write(fd, d, n);
    }
    int Sync(int fd) override { return Hit() ? Fail() : SafeSaveFileLayer::Sync(fd); }
    int ChangeMode(int fd, mode_t m) override {
        return Hit() ? Fail() : SafeSaveFileLayer::ChangeMode(fd, m);
    }
    int Close(int fd) override {
        if (Hit()) {
            SafeSaveFileLayer::Close(fd);  // Linux frees the descriptor even when close fails
            return Fail();
        }
        return SafeSaveFileLayer::Close(fd);
    }
    int Rename(const char* a, const char* b) override {
        return Hit() ? Fail() : SafeSaveFileLayer::Rename(a, b);
    }
    int OpenFolder(const char* p) override {
        return Hit() ? Fail() : SafeSaveFileLayer::OpenFolder(p);
    }

private:
    bool Hit() { return ++calls == m_k; }
    static int Fail() {
        errno = EIO;
        return -1;
    }
    int m_k;
};

}  // namespace QorTest
