// A fresh temporary folder made the current directory for as long as the object lives: tests
// whose code writes files into the current folder (screen shots, the start-up report) run side
// by side without meeting. The old current directory comes back and the folder is removed.
#pragma once

#include <filesystem>

namespace testsupport {

class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // A new empty folder inside this one.
    std::filesystem::path MakeFolder(const char* name) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

}  // namespace testsupport
