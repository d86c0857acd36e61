/*
 * Connects message windows to key states, the message queue, the GUI manager and the sound
 * manager. Callers go through GetMessageWindowHost, which returns the installed host or else the
 * built-in object, so they need no null check. The methods test the global managers at each call,
 * so a missing one gives a plain answer such as null, false or -1.
 */
#include "app/MessageWindowHost.h"

#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "media/SoundManager.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

MessageWindowHost g_builtInHost;
MessageWindowHost* g_host = nullptr;

}  // namespace

bool MessageWindowHost::IsKeyDown(int vk) { return (plat::GetKeyState(vk) & 0x8000) != 0; }

void MessageWindowHost::RemoveMouseMessages() { plat::RemoveMessages(plat::WM_MOUSEFIRST, plat::WM_MOUSELAST); }

// SendMessage returns only after the main window has handled the message, so the calling window
// may already be changed or deleted by then.
void MessageWindowHost::TextDone() {
    if (const plat::HWND main = MainWindowHandle()) plat::SendMessage(main, MSG_TEXT_DONE, 0, 0);
}

const std::vector<GuiControl*>* MessageWindowHost::Controls() {
    return g_guiManager ? &g_guiManager->m_controls : nullptr;
}

// Only the main window knows its answer and the screens behind the listeners.
void MessageWindowHost::PressOkButton(const GuiControl&) {}

bool MessageWindowHost::HasSoundManager() { return g_soundManager != nullptr; }
bool MessageWindowHost::VoiceOn() { return g_voiceOn != 0; }
int MessageWindowHost::VoiceVolume() { return g_voiceVolume; }

int MessageWindowHost::PlayVoice(const std::string& path, int volume) {
    if (!g_soundManager) return -1;
    // Once, on a free channel, released when done, at the file's rate, waiting as effects do.
    return g_soundManager->Play("", path.c_str(), volume, 1, -1, 0, 1, 0, 0);
}

bool MessageWindowHost::IsPlaying(int channel) { return g_soundManager && g_soundManager->IsPlaying(channel) != 0; }

void MessageWindowHost::StopVoice(int channel) {
    if (g_soundManager) g_soundManager->Stop(channel, 1, 1);
}

MessageWindowHost& GetMessageWindowHost() { return g_host ? *g_host : g_builtInHost; }

// Only the pointer is kept, without ownership; passing the returned value back later restores the
// earlier state.
MessageWindowHost* SetMessageWindowHost(MessageWindowHost* host) {
    MessageWindowHost* previous = g_host;
    g_host = host;
    return previous;
}
