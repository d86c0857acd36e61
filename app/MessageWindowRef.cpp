#include "app/MessageWindowRef.h"

#include "app/MessageWindow.h"

MessageWindowRef::MessageWindowRef(CMessageWindow* window)
    : m_window(window), m_life(window ? window->Life() : std::weak_ptr<const bool>()) {}

CMessageWindow* MessageWindowRef::Get() const {
    // A step of the window may keep its flag alive past the window: the flag says the rest.
    const std::shared_ptr<const bool> life = m_life.lock();
    return life && *life ? m_window : nullptr;
}
