#include "SingleApp.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "CodePage.h"

// One open lock file. flock belongs to the open file, not to the process, so two guards in one
// process exclude each other as two programs do; O_CLOEXEC keeps a started helper from
// inheriting the lock and outliving us with it.
class SingleApp::Impl {
public:
    explicit Impl(std::string name) : _name(std::move(name)) { _Open(); }
    ~Impl() {
        if (_fd >= 0)
            ::close(_fd);  // frees the lock; the file stays, so no one can lock a stale copy
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// Takes the lock if it is free; true only when another holder has it.
    bool TryLock() {
        if (_fd < 0)
            _Open();
        if (_fd < 0) {
            _held = false;
            return false;
        }
        int rc;
        do
            rc = ::flock(_fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        _held = rc == 0;
        return rc != 0 && errno == EWOULDBLOCK;
    }

private:
    void _Open() {
        const std::string path = _LockPath();
        _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    }

    // The lock name may hold any text; it becomes one file name in a folder of this user.
    std::string _LockPath() const {
        std::string file = CodePage::Cp1251ToUtf8(_name);
        for (char& c : file)
            if (c == '/' || c == '\\')
                c = '_';
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && runtime[0] == '/')
            return std::string(runtime) + "/" + file + ".lock";
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = tmp && tmp[0] == '/' ? tmp : "/tmp";
        // A shared folder: the user's id in the name keeps users apart.
        return folder + "/qor-" + std::to_string(::getuid()) + "-" + file + ".lock";
    }

    std::string _name;
    int _fd = -1;
    bool _held = false;
};

SingleApp::SingleApp(const char* name) : _impl(std::make_shared<Impl>(name ? name : "")) {}

SingleApp::SingleApp(const SingleApp& other) = default;
SingleApp& SingleApp::operator=(const SingleApp& other) = default;
SingleApp::~SingleApp() = default;

bool SingleApp::IsAlredyRunningThisMachine() {
    return _impl->TryLock();
}

void SingleApp::RemoveAnyway() {
    // The kernel already dropped a dead holder's lock; removing the file would let a second
    // instance run beside a live one, so this only tries again.
    _impl->TryLock();
}
