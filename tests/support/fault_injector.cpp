// Preloaded into a tool under test to bring on a fault at a reproducible moment:
// the Nth time the tool opens a file for writing (counted from 1), either its
// scratch directory becomes read-only just before that open, or the tool is
// killed with SIGKILL just after it (leaving that file empty or cut short).
//
//   TARNOVA_FAULT=readonly:N | kill:N   the fault and its moment
//   TARNOVA_FAULT_COUNT=<file>          at a normal exit, the number of opens for
//                                       writing goes into this file
//
// Only opens through the C library's entry points are seen; that is every file
// the tools write.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int opensForWriting = 0;

bool writes(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }
bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

bool faultIs(const char* kind, int* moment) {
    const char* fault = std::getenv("TARNOVA_FAULT");
    size_t length = std::strlen(kind);
    if (!fault || std::strncmp(fault, kind, length) != 0 || fault[length] != ':') return false;
    *moment = std::atoi(fault + length + 1);
    return true;
}

// Called before an open for writing; returns true when the tool must die after it.
bool beforeOpenForWriting() {
    ++opensForWriting;
    int moment = 0;
    if (faultIs("readonly", &moment) && moment == opensForWriting) {
        if (const char* scratch = std::getenv("TARNOVA_SCRATCH")) ::chmod(scratch, 0500);
    }
    return faultIs("kill", &moment) && moment == opensForWriting;
}

template <class Result>
Result afterOpen(Result result, bool die) {
    if (die) ::kill(::getpid(), SIGKILL);
    return result;
}

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct CountAtExit {
    ~CountAtExit() {
        const char* file = std::getenv("TARNOVA_FAULT_COUNT");
        if (!file) return;
        static auto open = real<FILE* (*)(const char*, const char*)>("fopen");
        if (FILE* out = open(file, "w")) {
            std::fprintf(out, "%d\n", opensForWriting);
            std::fclose(out);
        }
    }
} countAtExit;

using FileOpen = FILE* (*)(const char*, const char*);
using FileReopen = FILE* (*)(const char*, const char*, FILE*);
using DescriptorOpen = int (*)(const char*, int, ...);
using DescriptorOpenAt = int (*)(int, const char*, int, ...);

mode_t modeArgument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

}  // namespace

#define TARNOVA_FOPEN(name)                                                         \
    extern "C" FILE* name(const char* path, const char* mode) {                     \
        static auto open = real<FileOpen>(#name);                                   \
        bool die = writes(mode) && beforeOpenForWriting();                          \
        return afterOpen(open(path, mode), die);                                    \
    }
#define TARNOVA_FREOPEN(name)                                                       \
    extern "C" FILE* name(const char* path, const char* mode, FILE* stream) {       \
        static auto open = real<FileReopen>(#name);                                 \
        bool die = path && writes(mode) && beforeOpenForWriting();                  \
        return afterOpen(open(path, mode, stream), die);                            \
    }
#define TARNOVA_OPEN(name)                                                          \
    extern "C" int name(const char* path, int flags, ...) {                         \
        static auto open = real<DescriptorOpen>(#name);                             \
        va_list args;                                                               \
        va_start(args, flags);                                                      \
        mode_t mode = modeArgument(flags, args);                                    \
        va_end(args);                                                               \
        bool die = writes(flags) && beforeOpenForWriting();                         \
        return afterOpen(open(path, flags, mode), die);                             \
    }
#define TARNOVA_OPENAT(name)                                                        \
    extern "C" int name(int folder, const char* path, int flags, ...) {             \
        static auto open = real<DescriptorOpenAt>(#name);                           \
        va_list args;                                                               \
        va_start(args, flags);                                                      \
        mode_t mode = modeArgument(flags, args);                                    \
        va_end(args);                                                               \
        bool die = writes(flags) && beforeOpenForWriting();                         \
        return afterOpen(open(folder, path, flags, mode), die);                     \
    }

TARNOVA_FOPEN(fopen)
TARNOVA_FOPEN(fopen64)
TARNOVA_FREOPEN(freopen)
TARNOVA_FREOPEN(freopen64)
TARNOVA_OPEN(open)
TARNOVA_OPEN(open64)
TARNOVA_OPENAT(openat)
TARNOVA_OPENAT(openat64)
