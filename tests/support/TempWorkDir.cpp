/*
 * Enters a new temporary folder on construction, and on destruction returns to the remembered one
 * before deleting it.
 */
#include "tests/support/TempWorkDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

TempWorkDir::TempWorkDir() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrx-work-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary work folder");
    // Resolving symbolic links makes Path() agree with what current_path() reports.
    m_path = std::filesystem::canonical(pattern);
    std::filesystem::current_path(m_path);
}

TempWorkDir::~TempWorkDir() {
    std::error_code ec;
    // The folder must be left before it is removed; errors are ignored so the destructor cannot
    // throw.
    std::filesystem::current_path(m_previous, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempWorkDir::MakeFolder(const char* name) const {
    const std::filesystem::path p = m_path / name;
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace testsupport
