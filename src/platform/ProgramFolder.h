// ProgramFolder.h: the folder of the running program's own file, where the programs find what
// was built or installed beside them (the Qt program, the mesh module).
#pragma once

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

inline std::string RunningProgramFolder() {
    std::vector<char> path(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return ".";
    const std::string self(path.data(), size_t(n));
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}
