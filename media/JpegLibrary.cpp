/*
 * Keeps one process-wide handle and entry table for the JPEG library. The first successful acquire
 * binds the file, and later ones return the same table until a free clears both, after which the
 * next acquire binds again. Users are not counted, so a free ends the entries for every holder of
 * the pointer.
 */
#include "media/JpegLibrary.h"

#include <climits>

#include "platform/Module.h"

namespace {

void* g_handle = nullptr;
JpegLibraryEntries g_entries;
int g_loadCount = 0;
std::filesystem::path g_fileOverride;

}  // namespace

std::filesystem::path JpegLibraryFile() {
    if (!g_fileOverride.empty()) return g_fileOverride;
    // Only the program's own folder is searched, so no other file of the name can be slipped in.
    const std::filesystem::path folder = plat::ProgramFolder();
    return folder.empty() ? std::filesystem::path() : folder / kJpegIoLibraryName;
}

// Takes effect at the next load; a library already bound stays in use until it is freed.
void SetJpegLibraryFile(const std::filesystem::path& file) { g_fileOverride = file; }

void* BindJpegLibrary(const std::filesystem::path& file, const char* load, const char* loadFromStream, const char* save,
                      JpegLibraryEntries& out) {
    out = {};
    void* handle = plat::LoadModule(file);
    if (!handle) return nullptr;
    JpegLibraryEntries e;
    e.load = reinterpret_cast<JpegLoadProc>(plat::ModuleSymbol(handle, load));
    e.loadFromStream = reinterpret_cast<JpegLoadFromStreamProc>(plat::ModuleSymbol(handle, loadFromStream));
    e.save = reinterpret_cast<JpegSaveProc>(plat::ModuleSymbol(handle, save));
    if (!e.load || !e.loadFromStream || !e.save) {
        plat::FreeModule(handle);
        return nullptr;
    }
    // Copied only once all three entries are found, so out is either complete or all null.
    out = e;
    return handle;
}

const JpegLibraryEntries* AcquireJpegLibrary() {
    if (!g_handle) {
        g_handle =
            BindJpegLibrary(JpegLibraryFile(), kJpegLoadEntry, kJpegLoadFromStreamEntry, kJpegSaveEntry, g_entries);
        // A failure is not remembered: the next call tries the file again.
        if (!g_handle) return nullptr;
        ++g_loadCount;
    }
    return &g_entries;
}

void FreeJpegLibrary() {
    if (!g_handle) return;
    plat::FreeModule(g_handle);
    g_handle = nullptr;
    g_entries = {};
}

bool JpegLibraryLoaded() { return g_handle != nullptr; }
int JpegLibraryLoadCount() { return g_loadCount; }
