#include "render/Hook.h"

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "render/ErrorBox.h"

void CHookClient::Detach() {
    if (m_owner) m_owner->Remove(this);
}

void CHook::Add(CHookClient* client) {
    if (!client) return;
    client->Detach();
    if (m_count >= kCapacity) {
        // Text and caption are the other way round from every other box; kept as it stands.
        plat::MessageBox(ErrorBoxOwner(), "CHook::Add", "Error: buffer overflow",
                         plat::MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
        return;
    }
    m_entries[m_count++] = client;
    client->m_owner = this;
}

void CHook::Remove(CHookClient* client) {
    if (!client) return;
    for (unsigned i = 0; i < m_count; ++i) {
        if (m_entries[i] == client) {
            m_entries[i] = nullptr;
            client->m_owner = nullptr;
            return;
        }
    }
}

void CHook::Clear() {
    for (unsigned i = 0; i < m_count; ++i) {
        if (m_entries[i]) m_entries[i]->m_owner = nullptr;
        m_entries[i] = nullptr;
    }
    m_count = 0;
}

int CHook::Dispatch(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    for (unsigned i = 0; i < m_count; ++i) {
        // Read each entry afresh: a handler may remove itself or another client.
        CHookClient* client = m_entries[i];
        if (!client) continue;
        if (const int r = client->Hook(window, message, wParam, lParam)) return r;
    }
    return 0;
}
