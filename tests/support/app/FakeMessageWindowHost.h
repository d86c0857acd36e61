// A message-window host for tests: keys set by hand, a control list of its own, and a sound
// manager that records what it is asked. Installed for its lifetime.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/MessageWindowHost.h"

namespace testsupport {

// Answers the message window's questions from public fields that a test sets, and records its
// requests in others. The constructor installs the object and remembers the host before it, so
// nested hosts must be destroyed in reverse order.
class FakeMessageWindowHost : public MessageWindowHost {
public:
    FakeMessageWindowHost() { m_previous = SetMessageWindowHost(this); }
    ~FakeMessageWindowHost() override {
        SetMessageWindowHost(m_previous);
        // The list owns its controls, so a test must put only heap objects into it and not delete
        // them itself.
        for (GuiControl* c : controls) delete c;
    }
    FakeMessageWindowHost(const FakeMessageWindowHost&) = delete;
    FakeMessageWindowHost& operator=(const FakeMessageWindowHost&) = delete;

    // A button owned by the host's control list.
    void AddButton(std::uint8_t layer, std::uint16_t id) {
        auto* c = new GuiControl();
        c->kind = GuiControl::kButton;
        c->layer = layer;
        c->id = id;
        controls.push_back(c);
    }

    bool IsKeyDown(int vk) override { return keysDown.count(vk) != 0; }
    void RemoveMouseMessages() override { ++mouseDrops; }
    void TextDone() override {
        // The count is raised before the callback, which can therefore read the new value.
        ++textDone;
        if (onTextDone) onTextDone();
    }
    // This is the live list, not a copy, so later additions show through the same pointer.
    const std::vector<GuiControl*>* Controls() override { return &controls; }
    void PressOkButton(const GuiControl& button) override {
        // The id is stored rather than the control, so the record outlives the button.
        pressed.push_back(button.id);
        if (onPress) onPress();
    }
    bool HasSoundManager() override { return soundManager; }
    bool VoiceOn() override { return voiceOn; }
    int VoiceVolume() override { return voiceVolume; }
    int PlayVoice(const std::string& path, int volume) override {
        played.push_back(path);
        playedVolume = volume;
        // A voice plays until it is stopped or the test erases its channel from playing. With the
        // default channel 3, IsPlaying(3) turns true; a negative playChannel records the request
        // but starts nothing.
        if (playChannel >= 0) playing.insert(playChannel);
        return playChannel;
    }
    bool IsPlaying(int channel) override { return playing.count(channel) != 0; }
    void StopVoice(int channel) override {
        stopped.push_back(channel);
        // The channel is cleared before onStop runs, so the callback already sees it silent.
        playing.erase(channel);
        if (onStop) onStop();
    }

    std::set<int> keysDown;
    int mouseDrops = 0;
    int textDone = 0;
    std::vector<GuiControl*> controls;
    std::vector<std::uint16_t> pressed;
    bool soundManager = false;
    bool voiceOn = true;
    int voiceVolume = 80;
    int playChannel = 3;
    int playedVolume = -1;
    std::vector<std::string> played;
    std::set<int> playing;
    std::vector<int> stopped;
    std::function<void()> onTextDone;
    std::function<void()> onPress;
    std::function<void()> onStop;

private:
    MessageWindowHost* m_previous = nullptr;
};

}  // namespace testsupport
