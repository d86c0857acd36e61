// What a settings file holds, in memory: keys (paths of name parts, "Software\Tarnik\VRXTrial")
// holding named dword and string values. Key parts and value names match without regard to
// ASCII case; a CP932 two-byte character is compared exactly and its second byte is never taken
// for a '\'. Keys are kept in the order they were first stored, values likewise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::settings {

using KeyPath = std::vector<std::string>;

// "Software\Tarnik\VRXTrial" -> {"Software", "Tarnik", "VRXTrial"}; empty parts are dropped.
KeyPath SplitKey(std::string_view key);
std::string JoinKey(const KeyPath& parts);
bool SameKey(const KeyPath& a, const KeyPath& b);
// True when `key` is `top` or below it.
bool AtOrBelow(const KeyPath& key, const KeyPath& top);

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

    Key* Find(const KeyPath& path);
    // The key, created when missing; its parts take the spelling of keys already stored.
    Key& Open(const KeyPath& path);
};

Value* FindValue(Key& key, std::string_view name);
// The value of that name (keeping its spelling), added when missing.
Value& PutValue(Key& key, std::string_view name);
void SetDword(Value& value, std::uint32_t dword);
void SetString(Value& value, std::string_view text);

// The value of a hex digit, -1 for any other character (both file formats write \xHH).
int HexDigit(char c);

}  // namespace plat::settings
