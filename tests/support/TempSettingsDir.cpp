/*
 * Redirects the settings store through an environment variable and undoes that on destruction.
 */
#include "tests/support/TempSettingsDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The value is copied because setenv may invalidate getenv's pointer; an empty m_old means the
    // variable was unset.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_old) {
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

TempSettingsDir::TempSettingsDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrx-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary settings folder");
    }
    m_path = pattern;
    m_env.emplace("VRX_SETTINGS_DIR", m_path.c_str());
}

TempSettingsDir::~TempSettingsDir() {
    // The variable is restored first, so it never names a folder already removed.
    m_env.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testsupport
