// What a message window needs of the program around it: key states, the message queue, the
// main window (the "text done" message, the answer of "$c"), the GUI manager's controls and
// the sound manager for voices. The built-in host serves everything but the OK button's press,
// which needs the main window: the main window installs a host that adds it; tests install
// fakes. Without an installed host "$c" presses nothing.
#pragma once

#include <string>
#include <vector>

struct GuiControl;

class MessageWindowHost {
public:
    virtual ~MessageWindowHost() = default;

    // The high bit of the key's state (VK_RBUTTON, VK_CONTROL).
    virtual bool IsKeyDown(int vk);
    // Drops every waiting mouse message (WM_MOUSEMOVE to WM_MBUTTONDBLCLK) unhandled.
    virtual void RemoveMouseMessages();
    // Tells the main window that a window's text has been shown completely (message 2024).
    virtual void TextDone();
    // The GUI manager's control list, searched for the OK button by "$c"; null when there is
    // no GUI manager.
    virtual const std::vector<GuiControl*>* Controls();
    // Presses the OK button found by "$c": its listener's OnCommand(1103), or without a
    // listener the main window's answer := 1. May delete the window that asked.
    virtual void PressOkButton(const GuiControl& button);

    // Voices (g_soundManager, g_voiceOn, g_voiceVolume): the sound manager exists; the VOICE
    // switch and volume (0..100).
    virtual bool HasSoundManager();
    virtual bool VoiceOn();
    virtual int VoiceVolume();
    // Plays a voice file once (game path, e.g. "wave\se00123.wav") on a free channel; the
    // channel, or -1 when nothing plays.
    virtual int PlayVoice(const std::string& path, int volume);
    virtual bool IsPlaying(int channel);
    // Stops the channel and releases its buffer; may pump the message queue.
    virtual void StopVoice(int channel);
};

// The installed host, or the built-in one.
MessageWindowHost& GetMessageWindowHost();
// Installs a host (null puts the built-in one back); returns the previous one (null for the
// built-in). The host must outlive its installation.
MessageWindowHost* SetMessageWindowHost(MessageWindowHost* host);
