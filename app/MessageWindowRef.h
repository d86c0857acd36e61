// A message window named by its life rather than by its address: it answers the window only
// while that very window lives. A window can be deleted under whoever keeps it (every window
// closed by 2051 with -1 while a menu or a box waits, a screen's teardown), and a new window may
// then get the same address; a reference never reaches either.
#pragma once

#include <cstddef>
#include <memory>

class CMessageWindow;

class MessageWindowRef {
public:
    MessageWindowRef() = default;
    // Implicit, so a record's window is set as a plain pointer is.
    MessageWindowRef(CMessageWindow* window);  // NOLINT(google-explicit-constructor)

    // The window while it lives, else null.
    CMessageWindow* Get() const;
    CMessageWindow* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    CMessageWindow* m_window = nullptr;
    std::weak_ptr<const bool> m_life;
};
