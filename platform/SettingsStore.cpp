#include "platform/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/SettingsDocument.h"
#include "platform/SettingsIni.h"
#include "platform/SettingsOldFormat.h"
#include "platform/SjisNames.h"

// The files are INI files (platform/SettingsIni.h); one of the format before (a first line
// "VRX-SETTINGS 1") is read once and written again as INI.

namespace plat {
namespace {

namespace fs = std::filesystem;
using settings::Document;
using settings::Key;
using settings::KeyPath;
using settings::SplitKey;
using settings::Value;

// A settings file is a few hundred bytes; anything far larger is not one of ours.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

// ---- files -------------------------------------------------------------------------------

enum class FileState { Missing, Loaded, Corrupt };

struct LoadedFile {
    FileState state = FileState::Missing;
    Document doc;
    mode_t mode = 0600;  // permissions to keep when the file is rewritten
    bool old = false;    // in the format before the INI files
};

LoadedFile Load(const fs::path& file) {
    LoadedFile result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.state = (errno == ENOENT || errno == ENOTDIR) ? FileState::Missing : FileState::Corrupt;
        return result;
    }
    result.state = FileState::Corrupt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
        ::close(fd);
        return result;
    }
    result.mode = st.st_mode & 07777;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(kMaxFileSize)) {
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.old = settings::IsOldSettings(text);
    if (auto doc = result.old ? settings::ParseOldSettings(text) : settings::ReadIni(text)) {
        result.state = FileState::Loaded;
        result.doc = std::move(*doc);
    }
    return result;
}

// Renames a file we could not read to the first free name of file.corrupt, file.corrupt.1, ...
bool MoveAside(const fs::path& file) {
    for (int n = 0; n < 1000; ++n) {
        fs::path aside = file;
        aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        return ::rename(file.c_str(), aside.c_str()) == 0;
    }
    return false;
}

// Writes the text to a temporary file beside `file`, then puts it in place in one rename.
bool Store(const fs::path& file, const std::string& text, const LoadedFile& old) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    AtomicWriteOptions options;
    options.mode = static_cast<unsigned>(old.mode);
    // The unreadable file goes aside only once its replacement is safely on disk.
    options.beforeReplace = [&] { return old.state != FileState::Corrupt || MoveAside(file); };
    return WriteFileAtomically(file, text, options) == 0;
}

std::mutex g_changeMutex;

// Writes the document as an INI file; false when it cannot (the file stays as it was).
bool StoreDocument(const fs::path& file, const Document& doc, const LoadedFile& old) {
    const auto text = settings::WriteIni(doc);
    return text && Store(file, *text, old);
}

// The part's file, read under the change lock; a file of the old format is written again as
// INI at once (should that fail, it is still read and tried again next time).
LoadedFile LoadPart(const fs::path& file) {
    LoadedFile loaded = Load(file);
    if (loaded.state == FileState::Loaded && loaded.old && StoreDocument(file, loaded.doc, loaded)) loaded.old = false;
    return loaded;
}

// Read, change and write back one part. `change` returns false when it has nothing to do;
// then the file stays as it is.
template <typename Change>
bool Modify(Hive hive, const KeyPath& key, Change&& change) {
    if (key.empty()) return false;
    std::lock_guard<std::mutex> lock(g_changeMutex);
    const fs::path file = SettingsStore::HiveFile(hive);
    if (file.empty()) return false;
    LoadedFile loaded = LoadPart(file);
    if (loaded.state != FileState::Loaded) loaded.doc = Document{};
    if (!change(loaded.doc)) return false;
    return StoreDocument(file, loaded.doc, loaded);
}

// The part's content, or nullopt when its file is missing or unreadable.
std::optional<Document> ReadPart(Hive hive) {
    const fs::path file = SettingsStore::HiveFile(hive);
    if (file.empty()) return std::nullopt;
    std::lock_guard<std::mutex> lock(g_changeMutex);
    LoadedFile loaded = LoadPart(file);
    if (loaded.state != FileState::Loaded) return std::nullopt;
    return std::move(loaded.doc);
}

std::optional<Value> ReadValue(Hive hive, std::string_view key, std::string_view name) {
    const KeyPath path = SplitKey(key);
    if (path.empty()) return std::nullopt;
    auto doc = ReadPart(hive);
    Key* k = doc ? doc->Find(path) : nullptr;
    const Value* v = k ? settings::FindValue(*k, name) : nullptr;
    if (v == nullptr) return std::nullopt;
    return *v;
}

std::optional<fs::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return fs::path(home);
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return fs::path(found->pw_dir);
    }
    return std::nullopt;
}

std::optional<fs::path> SettingsFolder() {
    if (const char* dir = std::getenv("VRX_SETTINGS_DIR"); dir != nullptr && *dir != '\0') return fs::path(dir);
    // A relative XDG_CONFIG_HOME is invalid by the base directory rules; it would also make the
    // settings follow the current folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / "vrx";
    }
    if (auto home = HomeFolder()) return *home / ".config" / "vrx";
    return std::nullopt;
}

}  // namespace

std::filesystem::path SettingsStore::Folder() { return SettingsFolder().value_or(fs::path()); }

std::filesystem::path SettingsStore::HiveFile(Hive hive) {
    const auto folder = SettingsFolder();
    if (!folder) return {};
    return *folder / (hive == Hive::CurrentUser ? "user.reg" : "machine.reg");
}

std::optional<std::uint32_t> SettingsStore::ReadDword(Hive hive, std::string_view key, std::string_view name) {
    const auto v = ReadValue(hive, key, name);
    if (!v || v->type != Value::Type::Dword) return std::nullopt;
    return v->dword;
}

std::optional<std::string> SettingsStore::ReadString(Hive hive, std::string_view key, std::string_view name) {
    auto v = ReadValue(hive, key, name);
    if (!v || v->type != Value::Type::String) return std::nullopt;
    return std::move(v->text);
}

bool SettingsStore::WriteDword(Hive hive, std::string_view key, std::string_view name, std::uint32_t value) {
    const KeyPath path = SplitKey(key);
    return Modify(hive, path, [&](Document& doc) {
        settings::SetDword(settings::PutValue(doc.Open(path), name), value);
        return true;
    });
}

bool SettingsStore::WriteString(Hive hive, std::string_view key, std::string_view name, std::string_view value) {
    const KeyPath path = SplitKey(key);
    return Modify(hive, path, [&](Document& doc) {
        settings::SetString(settings::PutValue(doc.Open(path), name), value);
        return true;
    });
}

bool SettingsStore::DeleteValue(Hive hive, std::string_view key, std::string_view name) {
    const KeyPath path = SplitKey(key);
    return Modify(hive, path, [&](Document& doc) {
        Key* k = doc.Find(path);
        if (k == nullptr) return false;
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (SameNameIgnoringCase(it->name, name)) {
                k->values.erase(it);
                return true;
            }
        }
        return false;
    });
}

bool SettingsStore::DeleteKey(Hive hive, std::string_view key) {
    const KeyPath path = SplitKey(key);
    return Modify(hive, path, [&](Document& doc) {
        const std::size_t before = doc.keys.size();
        std::erase_if(doc.keys, [&](const Key& k) { return settings::AtOrBelow(k.path, path); });
        return doc.keys.size() != before;
    });
}

bool SettingsStore::KeyExists(Hive hive, std::string_view key) {
    const KeyPath path = SplitKey(key);
    if (path.empty()) return false;
    const auto doc = ReadPart(hive);
    if (!doc) return false;
    for (const auto& k : doc->keys) {
        if (settings::AtOrBelow(k.path, path)) return true;
    }
    return false;
}

}  // namespace plat
