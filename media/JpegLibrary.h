// The JPEG library, bound at run time: loaded by name from the program's own folder on the
// first JPEG picture and freed when the last picture is destroyed. A missing library or a
// missing entry makes every JPEG load fail; other pictures are unaffected.
#pragma once

#include <filesystem>
#include <string>

#include "jpegio/JpegIo.h"

struct JpegLibraryEntries {
    JpegLoadProc load = nullptr;
    JpegLoadFromStreamProc loadFromStream = nullptr;
    JpegSaveProc save = nullptr;
};

// The entries, loading the library first if needed; null when it or an entry is missing.
const JpegLibraryEntries* AcquireJpegLibrary();
// Frees the library if it is loaded.
void FreeJpegLibrary();
bool JpegLibraryLoaded();
// How many times the library has been loaded in this run.
int JpegLibraryLoadCount();

// The file loaded: the program's folder + kJpegIoLibraryName, unless replaced (tests).
std::filesystem::path JpegLibraryFile();
void SetJpegLibraryFile(const std::filesystem::path& file);  // empty restores the default

// Opens file and binds the three entries named load, loadFromStream and save. On success
// returns the handle and fills out; on any failure closes what it opened and returns null.
void* BindJpegLibrary(const std::filesystem::path& file, const char* load, const char* loadFromStream, const char* save,
                      JpegLibraryEntries& out);
