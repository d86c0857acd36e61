/*
 * Splits, compares and looks up key paths and values for the in-memory settings document. Lookups
 * are linear and ignore ASCII case; Open and PutValue build on them and append what is missing,
 * which keeps the stored order.
 */
#include "platform/SettingsDocument.h"

#include "platform/SjisNames.h"

namespace plat::settings {
namespace {

// Number of leading parts the two paths share.
std::size_t CommonParts(const KeyPath& a, const KeyPath& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && SameNameIgnoringCase(a[n], b[n])) ++n;
    return n;
}

}  // namespace

KeyPath SplitKey(std::string_view key) {
    KeyPath parts;
    std::string part;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        // The second byte of a CP932 character can be 0x5C, the code of '\', so both bytes are
        // copied together. A lead byte at the very end is kept alone.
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

bool SameKey(const KeyPath& a, const KeyPath& b) { return a.size() == b.size() && CommonParts(a, b) == a.size(); }

// An empty `top` has every key below it.
bool AtOrBelow(const KeyPath& key, const KeyPath& top) {
    return key.size() >= top.size() && CommonParts(key, top) == top.size();
}

Key* Document::Find(const KeyPath& path) {
    for (auto& k : keys)
        if (SameKey(k.path, path)) return &k;
    return nullptr;
}

Key& Document::Open(const KeyPath& path) {
    if (Key* k = Find(path)) return *k;
    // Each part takes its spelling from the first stored key that shares the path down to it. With
    // Software\Tarnik stored, opening SOFTWARE\tarnik\New adds Software\Tarnik\New.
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
    // Growing the vector can move the keys, so pointers and references from earlier Find or Open
    // calls must not be used afterwards.
    keys.push_back(Key{std::move(spelled), {}});
    return keys.back();
}

Value* FindValue(Key& key, std::string_view name) {
    for (auto& v : key.values)
        if (SameNameIgnoringCase(v.name, name)) return &v;
    return nullptr;
}

Value& PutValue(Key& key, std::string_view name) {
    if (Value* v = FindValue(key, name)) return *v;
    // Starts as dword 0 until SetDword or SetString fills it; adding it can invalidate earlier
    // Value pointers of this key.
    key.values.push_back(Value{std::string(name), Value::Type::Dword, 0, {}});
    return key.values.back();
}

void SetDword(Value& value, std::uint32_t dword) {
    value.type = Value::Type::Dword;
    value.dword = dword;
    // The unused member is reset, so no old text outlives a change of type.
    value.text.clear();
}

void SetString(Value& value, std::string_view text) {
    value.type = Value::Type::String;
    value.dword = 0;
    value.text.assign(text);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace plat::settings
