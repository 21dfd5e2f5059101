#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool ReplaceFile(const std::string& path, const std::function<bool(const std::string&)>& write) {
    struct stat existing{};
    if (stat(path.c_str(), &existing) == 0 &&
        (S_ISDIR(existing.st_mode) || access(path.c_str(), W_OK) != 0))
        return false;
    // A short name of our own in the same folder (a long target name plus a suffix could pass
    // the longest name a folder takes), so that the rename stays within one file system;
    // created exclusively with the usual mode (the umask applies).
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string part;
    for (int attempt = 0;; ++attempt) {
        part = folder + "/.tressalor-" + std::to_string(getpid()) + "-" + std::to_string(attempt) +
               ".part";
        const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            break;
        }
        if (errno != EEXIST || attempt >= 100) return false;
    }
    if (write(part) && std::rename(part.c_str(), path.c_str()) == 0) return true;
    std::remove(part.c_str());
    return false;
}
