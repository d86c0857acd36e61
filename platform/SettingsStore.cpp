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
#include "platform/SjisNames.h"

// File format, one record per line:
//
//   VRX-SETTINGS 1
//   key "Software\\Tarnik\\VRXTrial"
//   dword "SEVolume" 70
//   string "HDD_INSTALL_PATH" ".\\"
//
// Values belong to the key line above them. Names and strings are quoted; inside the quotes
// \\ \" \n \r \t and \xHH stand for bytes, every other byte outside 0x20-0x7E is written as
// \xHH, so the file stays plain ASCII whatever the game stores. Dwords are decimal (0x... hex
// is accepted on reading). Blank lines and lines starting with '#' are skipped. Anything else
// makes the whole file unreadable: better to read nothing than half a file.

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "VRX-SETTINGS 1";
// A settings file is a few hundred bytes; anything far larger is not one of ours.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

// ---- names -------------------------------------------------------------------------------

using KeyPath = std::vector<std::string>;

// "Software\Tarnik\VRXTrial" -> {"Software", "Tarnik", "VRXTrial"}; empty parts are dropped.
KeyPath SplitKey(std::string_view key) {
    KeyPath parts;
    std::string part;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (IsSjisLead(static_cast<unsigned char>(c)) && i + 1 < key.size()) {
            part += c;
            part += key[++i];
        } else if (c == '\\') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

std::string JoinKey(const KeyPath& parts) {
    std::string key;
    for (const auto& p : parts) {
        if (!key.empty()) key += '\\';
        key += p;
    }
    return key;
}

// Number of leading parts the two paths share.
std::size_t CommonParts(const KeyPath& a, const KeyPath& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && SameNameIgnoringCase(a[n], b[n])) ++n;
    return n;
}

bool SameKey(const KeyPath& a, const KeyPath& b) { return a.size() == b.size() && CommonParts(a, b) == a.size(); }

// True when `key` is `top` or below it.
bool AtOrBelow(const KeyPath& key, const KeyPath& top) {
    return key.size() >= top.size() && CommonParts(key, top) == top.size();
}

// ---- the document ------------------------------------------------------------------------

struct Value {
    enum class Type { Dword, String };
    std::string name;
    Type type = Type::Dword;
    std::uint32_t dword = 0;
    std::string text;
};

struct Key {
    KeyPath path;
    std::vector<Value> values;
};

struct Document {
    std::vector<Key> keys;

    Key* Find(const KeyPath& path) {
        for (auto& k : keys) {
            if (SameKey(k.path, path)) return &k;
        }
        return nullptr;
    }

    // The key, created when missing; its parts take the spelling of keys already stored.
    Key& Open(const KeyPath& path) {
        if (Key* k = Find(path)) return *k;
        KeyPath spelled = path;
        std::vector<bool> taken(path.size(), false);
        for (const auto& k : keys) {
            const std::size_t shared = CommonParts(k.path, path);
            for (std::size_t i = 0; i < shared; ++i) {
                if (!taken[i]) {
                    spelled[i] = k.path[i];
                    taken[i] = true;
                }
            }
        }
        keys.push_back(Key{std::move(spelled), {}});
        return keys.back();
    }
};

Value* FindValue(Key& key, std::string_view name) {
    for (auto& v : key.values) {
        if (SameNameIgnoringCase(v.name, name)) return &v;
    }
    return nullptr;
}

// Replaces the value of that name (keeping its spelling) or adds it.
Value& PutValue(Key& key, std::string_view name) {
    if (Value* v = FindValue(key, name)) return *v;
    key.values.push_back(Value{std::string(name), Value::Type::Dword, 0, {}});
    return key.values.back();
}

// ---- text form ---------------------------------------------------------------------------

void AppendQuoted(std::string& out, std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c >= 0x20 && c <= 0x7E) {
                    out += ch;
                } else {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                }
        }
    }
    out += '"';
}

std::string Serialize(const Document& doc) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& key : doc.keys) {
        out += "\nkey ";
        AppendQuoted(out, JoinKey(key.path));
        out += '\n';
        for (const auto& v : key.values) {
            if (v.type == Value::Type::Dword) {
                out += "dword ";
                AppendQuoted(out, v.name);
                out += ' ';
                out += std::to_string(v.dword);
            } else {
                out += "string ";
                AppendQuoted(out, v.name);
                out += ' ';
                AppendQuoted(out, v.text);
            }
            out += '\n';
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the fields of one line; every Read* returns false on malformed input.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_line(line) {}

    bool ReadWord(std::string& word) {
        SkipSpaces();
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] >= 'a' && m_line[m_pos] <= 'z') ++m_pos;
        word.assign(m_line.substr(start, m_pos - start));
        return !word.empty() && AtSpaceOrEnd();
    }

    bool ReadQuoted(std::string& out) {
        SkipSpaces();
        out.clear();
        if (m_pos >= m_line.size() || m_line[m_pos] != '"') return false;
        ++m_pos;
        while (m_pos < m_line.size()) {
            const char c = m_line[m_pos++];
            if (c == '"') return AtSpaceOrEnd();
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_line.size()) return false;
            const char e = m_line[m_pos++];
            switch (e) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'x': {
                    if (m_pos + 2 > m_line.size()) return false;
                    const int hi = HexDigit(m_line[m_pos]);
                    const int lo = HexDigit(m_line[m_pos + 1]);
                    if (hi < 0 || lo < 0) return false;
                    out += static_cast<char>(hi * 16 + lo);
                    m_pos += 2;
                    break;
                }
                default: return false;
            }
        }
        return false;  // no closing quote
    }

    bool ReadNumber(std::uint32_t& value) {
        SkipSpaces();
        unsigned base = 10;
        if (m_line.substr(m_pos, 2) == "0x" || m_line.substr(m_pos, 2) == "0X") {
            base = 16;
            m_pos += 2;
        }
        std::uint64_t v = 0;
        std::size_t digits = 0;
        while (m_pos < m_line.size()) {
            const int d = HexDigit(m_line[m_pos]);
            if (d < 0 || static_cast<unsigned>(d) >= base) break;
            v = v * base + static_cast<unsigned>(d);
            if (v > 0xFFFFFFFFu) return false;
            ++m_pos;
            ++digits;
        }
        value = static_cast<std::uint32_t>(v);
        return digits > 0 && AtSpaceOrEnd();
    }

    bool AtEnd() {
        SkipSpaces();
        return m_pos == m_line.size();
    }

private:
    void SkipSpaces() {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t')) ++m_pos;
    }
    bool AtSpaceOrEnd() const { return m_pos == m_line.size() || m_line[m_pos] == ' ' || m_line[m_pos] == '\t'; }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

// One record into the document; false when the line is not a valid record.
bool ParseRecord(std::string_view line, Document& doc, Key*& current) {
    LineReader in(line);
    std::string kind;
    std::string name;
    if (!in.ReadWord(kind) || !in.ReadQuoted(name)) return false;
    if (kind == "key") {
        const KeyPath path = SplitKey(name);
        if (path.empty() || !in.AtEnd()) return false;
        // A repeated key adds to the first one. The pointer stays valid until the next key line,
        // the only place that grows the list.
        current = &doc.Open(path);
        return true;
    }
    if (current == nullptr) return false;  // a value before any key
    if (kind == "dword") {
        std::uint32_t number = 0;
        if (!in.ReadNumber(number) || !in.AtEnd()) return false;
        Value& v = PutValue(*current, name);
        v.type = Value::Type::Dword;
        v.dword = number;
        v.text.clear();
        return true;
    }
    if (kind == "string") {
        std::string text;
        if (!in.ReadQuoted(text) || !in.AtEnd()) return false;
        Value& v = PutValue(*current, name);
        v.type = Value::Type::String;
        v.dword = 0;
        v.text = std::move(text);
        return true;
    }
    return false;
}

std::optional<Document> Parse(std::string_view text) {
    Document doc;
    Key* current = nullptr;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = (end == std::string_view::npos) ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
            continue;
        }
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '#') continue;
        if (!ParseRecord(line, doc, current)) return std::nullopt;
    }
    if (first) return std::nullopt;  // not even a header
    return doc;
}

// ---- files -------------------------------------------------------------------------------

enum class FileState { Missing, Loaded, Corrupt };

struct LoadedFile {
    FileState state = FileState::Missing;
    Document doc;
    mode_t mode = 0600;  // permissions to keep when the file is rewritten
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
    if (auto doc = Parse(text)) {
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

// Read, change and write back one part. `change` returns false when it has nothing to do;
// then the file stays as it is.
template <typename Change>
bool Modify(Hive hive, const KeyPath& key, Change&& change) {
    if (key.empty()) return false;
    std::lock_guard<std::mutex> lock(g_changeMutex);
    const fs::path file = SettingsStore::HiveFile(hive);
    if (file.empty()) return false;
    LoadedFile loaded = Load(file);
    if (loaded.state != FileState::Loaded) loaded.doc = Document{};
    if (!change(loaded.doc)) return false;
    return Store(file, Serialize(loaded.doc), loaded);
}

std::optional<Value> ReadValue(Hive hive, std::string_view key, std::string_view name) {
    const KeyPath path = SplitKey(key);
    if (path.empty()) return std::nullopt;
    const fs::path file = SettingsStore::HiveFile(hive);
    if (file.empty()) return std::nullopt;
    LoadedFile loaded = Load(file);
    if (loaded.state != FileState::Loaded) return std::nullopt;
    Key* k = loaded.doc.Find(path);
    if (k == nullptr) return std::nullopt;
    const Value* v = FindValue(*k, name);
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
        Value& v = PutValue(doc.Open(path), name);
        v.type = Value::Type::Dword;
        v.dword = value;
        v.text.clear();
        return true;
    });
}

bool SettingsStore::WriteString(Hive hive, std::string_view key, std::string_view name, std::string_view value) {
    const KeyPath path = SplitKey(key);
    return Modify(hive, path, [&](Document& doc) {
        Value& v = PutValue(doc.Open(path), name);
        v.type = Value::Type::String;
        v.dword = 0;
        v.text.assign(value);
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
        std::erase_if(doc.keys, [&](const Key& k) { return AtOrBelow(k.path, path); });
        return doc.keys.size() != before;
    });
}

bool SettingsStore::KeyExists(Hive hive, std::string_view key) {
    const KeyPath path = SplitKey(key);
    if (path.empty()) return false;
    const fs::path file = HiveFile(hive);
    if (file.empty()) return false;
    const LoadedFile loaded = Load(file);
    if (loaded.state != FileState::Loaded) return false;
    for (const auto& k : loaded.doc.keys) {
        if (AtOrBelow(k.path, path)) return true;
    }
    return false;
}

}  // namespace plat
