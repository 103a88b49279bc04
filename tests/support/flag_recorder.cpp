// Preloaded into a tool under test: every open of the flag file for writing
// appends instead of truncating, with a line end before the value, so the file
// ends up holding the whole sequence of values the tool wrote.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace {

using OpenFunction = FILE* (*)(const char*, const char*);

bool isFlagFile(const char* path) {
    const char* name = std::strrchr(path, '/');
    return std::strcmp(name ? name + 1 : path, "flag.txt") == 0;
}

FILE* openRecording(OpenFunction real, const char* path, const char* mode) {
    if (!isFlagFile(path) || mode[0] != 'w') return real(path, mode);
    FILE* file = real(path, "ab");
    if (file) std::fputc('\n', file);
    return file;
}

}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) {
    static auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "fopen"));
    return openRecording(real, path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
    static auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "fopen64"));
    return openRecording(real, path, mode);
}
