#include "media/JpegLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <system_error>

namespace {

void* g_handle = nullptr;
JpegLibraryEntries g_entries;
int g_loadCount = 0;
std::filesystem::path g_fileOverride;

// The folder of the running program. Only that folder is searched, never the library path
// or the current folder, so no other file of the same name can be slipped in.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::filesystem::path JpegLibraryFile() {
    if (!g_fileOverride.empty()) return g_fileOverride;
    const std::filesystem::path folder = ProgramFolder();
    return folder.empty() ? std::filesystem::path() : folder / kJpegIoLibraryName;
}

void SetJpegLibraryFile(const std::filesystem::path& file) { g_fileOverride = file; }

void* BindJpegLibrary(const std::filesystem::path& file, const char* load, const char* loadFromStream,
                      const char* save, JpegLibraryEntries& out) {
    out = {};
    // dlopen searches the system's folders for a bare name; an absolute path loads that file.
    if (file.empty() || !file.is_absolute()) return nullptr;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    JpegLibraryEntries e;
    e.load = reinterpret_cast<JpegLoadProc>(dlsym(handle, load));
    e.loadFromStream = reinterpret_cast<JpegLoadFromStreamProc>(dlsym(handle, loadFromStream));
    e.save = reinterpret_cast<JpegSaveProc>(dlsym(handle, save));
    if (!e.load || !e.loadFromStream || !e.save) {
        dlclose(handle);
        return nullptr;
    }
    out = e;
    return handle;
}

const JpegLibraryEntries* AcquireJpegLibrary() {
    if (!g_handle) {
        g_handle = BindJpegLibrary(JpegLibraryFile(), kJpegLoadEntry, kJpegLoadFromStreamEntry, kJpegSaveEntry,
                                   g_entries);
        if (!g_handle) return nullptr;
        ++g_loadCount;
    }
    return &g_entries;
}

void FreeJpegLibrary() {
    if (!g_handle) return;
    dlclose(g_handle);
    g_handle = nullptr;
    g_entries = {};
}

bool JpegLibraryLoaded() { return g_handle != nullptr; }
int JpegLibraryLoadCount() { return g_loadCount; }
