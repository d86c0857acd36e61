// The hook list of the render core: up to 16 clients that see every window message after the
// library's filter and before the developer keys. A removed client leaves an empty entry and the
// count of used entries never shrinks (only Clear empties the list).
#pragma once

#include "platform/Types.h"

class CHook;

class CHookClient {
public:
    CHookClient() = default;
    CHookClient(const CHookClient&) = delete;
    CHookClient& operator=(const CHookClient&) = delete;
    // Nonzero means the message is consumed.
    virtual int Hook(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
    // A client leaves its list when it goes.
    virtual ~CHookClient() { Detach(); }

    void Detach();
    CHook* Owner() const { return m_owner; }

private:
    friend class CHook;
    CHook* m_owner = nullptr;
};

class CHook {
public:
    static constexpr unsigned kCapacity = 16;

    CHook() = default;
    CHook(const CHook&) = delete;
    CHook& operator=(const CHook&) = delete;
    ~CHook() { Clear(); }

    // Detaches the client from any list first; with 16 entries used, shows the overflow box and
    // leaves the client without a list.
    void Add(CHookClient* client);
    void Remove(CHookClient* client);
    void Clear();
    // The first nonzero answer of the used entries in order, else 0.
    int Dispatch(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

    unsigned Count() const { return m_count; }
    CHookClient* Entry(unsigned i) const { return i < kCapacity ? m_entries[i] : nullptr; }

private:
    CHookClient* m_entries[kCapacity] = {};
    unsigned m_count = 0;
};
