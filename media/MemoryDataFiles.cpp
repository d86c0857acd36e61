/*
 * Keeps a list of named byte blocks under one lock. Names get '/' separators before they are
 * stored or looked up, and blocks are handed out as shared pointers, so replacing or removing a
 * file leaves earlier holders with their bytes.
 */
#include "media/MemoryDataFiles.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "media/PackFileNames.h"

namespace memfiles {
namespace {

struct File {
    std::string name;  // with '/' between parts
    std::shared_ptr<const Bytes> bytes;
};

std::mutex g_lock;
std::vector<File> g_files;
// Atomic so that InUse can read it without taking the lock.
std::atomic<bool> g_inUse{false};

std::string Normal(std::string_view gamePath) {
    std::string s(gamePath);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Call with g_lock held, and keep it while using the iterator: a Put or Clear can invalidate it.
std::vector<File>::iterator Lookup(const std::string& name) {
    return std::find_if(g_files.begin(), g_files.end(),
                        [&](const File& f) { return packnames::SameName(f.name, name); });
}

}  // namespace

void Put(std::string_view gamePath, std::span<const std::uint8_t> bytes) {
    Put(gamePath, std::make_shared<const Bytes>(bytes.begin(), bytes.end()));
}

void Put(std::string_view gamePath, std::shared_ptr<const Bytes> bytes) {
    // A null block is stored as an empty file, so nullptr from Find can only mean that the name is
    // absent.
    if (!bytes) bytes = std::make_shared<const Bytes>();
    const std::string name = Normal(gamePath);
    std::lock_guard guard(g_lock);
    const auto it = Lookup(name);
    if (it != g_files.end()) {
        it->bytes = std::move(bytes);
    } else {
        g_files.push_back({name, std::move(bytes)});
    }
    g_inUse = true;
}

void Remove(std::string_view gamePath) {
    const std::string name = Normal(gamePath);
    std::lock_guard guard(g_lock);
    const auto it = Lookup(name);
    // g_inUse stays set even when the last file goes; only Clear resets it.
    if (it != g_files.end()) g_files.erase(it);
}

void Clear() {
    std::lock_guard guard(g_lock);
    g_files.clear();
    g_inUse = false;
}

bool InUse() { return g_inUse; }

std::shared_ptr<const Bytes> Find(std::string_view gamePath) {
    const std::string name = Normal(gamePath);
    std::lock_guard guard(g_lock);
    const auto it = Lookup(name);
    return it == g_files.end() ? nullptr : it->bytes;
}

}  // namespace memfiles
