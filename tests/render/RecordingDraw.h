// Test stand-ins for the render core's tests: a draw library interface that records every
// operation (with the current directory and the binding's busy flag at the time) and answers as
// the test sets it, the message boxes the code shows, and a fixture that binds the render core
// to the recording library.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawlib/DrawInterface.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "render/Diagnostics.h"
#include "render/DllDraw.h"
#include "render/QZDraw.h"
#include "render/WindowState.h"
#include "tests/support/RecordingWindow.h"

namespace rendertest {

// Stands in for the draw library: the core gets the object in RecordingDraw::current through
// RecordingFactory, so that pointer has to be set before the core is created. The recorded
// operations append their text to one list and then answer from public fields, so a test sets the
// answers first, runs the core and compares the list. Library callbacks are plain function
// pointers without an object, which is why they go through current and static lists.
// RenderCoreTest installs these hooks and takes them down again. BoxRecorder and FakeClock do the
// same for message boxes and time within their own lifetimes.
struct DrawCall {
    std::string op;  // name and arguments, e.g. "DrawFrame(1)"
    std::string cwd;
    // Stays false while g_draw is null, because Record has no binding to ask then.
    bool busy = false;
};

class RecordingDraw final : public draw::IDllDraw {
public:
    std::vector<DrawCall> calls;
    // Answers.
    int createDeviceResult = 1;
    int resetDeviceResult = 1;
    int canDebugResult = 0;
    int drawFrameResult = 1;
    int presentResult = 1;
    int restoreResult = 1;
    int lost = 0;  // IsDeviceLost answers this; a successful restore clears it
    // When false, GetMessageFilter answers null, as a library without a filter would.
    bool filterOn = true;
    int filterAnswer = 0;  // what the library's filter returns
    // Runs inside DrawFrame (nesting) and Present (throwing) when set.
    std::function<void()> duringDrawFrame;
    // Runs after "Present" has been recorded, so a hook that throws still leaves the call in the
    // list.
    std::function<void()> duringPresent;
    bool destroyed = false;

    // Drops the directory and the busy flag, so a test can compare the whole sequence with a plain
    // list of strings.
    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (const DrawCall& c : calls) out.push_back(c.op);
        return out;
    }
    // Matches the whole text, arguments included: Count("DrawFrame(1)") does not count a
    // "DrawFrame(3)".
    int Count(const std::string& op) const {
        int n = 0;
        for (const DrawCall& c : calls) n += c.op == op;
        return n;
    }
    // Empties the call list alone. The answers, the printed text and the last... copies keep their
    // values.
    void Clear() { calls.clear(); }

    // Only sets a flag and frees nothing, since the object is a member of the test fixture and
    // must outlive the binding.
    void Destroy() override {
        Record("Destroy");
        destroyed = true;
    }
    void ReleaseDevice() override { Record("ReleaseDevice"); }
    int CreateDevice(draw::WindowRef w, int width, int height, int fs, int extra, int reserved) override {
        (void)w;
        // The window is left out of the text, so an 800 x 600 device with zeros elsewhere reads
        // "CreateDevice(800,600,0,0,0)".
        Record("CreateDevice(" + Join({width, height, fs, extra, reserved}) + ")");
        return createDeviceResult;
    }
    int ResetDevice(int width, int height, int fs, int extra) override {
        Record("ResetDevice(" + Join({width, height, fs, extra}) + ")");
        return resetDeviceResult;
    }
    void SetTick(std::uint32_t tick) override { Record("SetTick(" + std::to_string(tick) + ")"); }
    void SetRenderFlags(std::uint32_t flags) override { Record("SetRenderFlags(" + std::to_string(flags) + ")"); }
    void SetDebugLevel(int level, int reserved) override { Record("SetDebugLevel(" + Join({level, reserved}) + ")"); }
    int CanDebug() override {
        Record("CanDebug");
        return canDebugResult;
    }
    draw::MessageFilter GetMessageFilter() override {
        Record("GetMessageFilter");
        return filterOn ? &RecordingDraw::Filter : nullptr;
    }
    int DrawFrame(int mask) override {
        Record("DrawFrame(" + std::to_string(mask) + ")");
        // The call is recorded before the hook runs, so operations made from inside the hook
        // follow "DrawFrame(...)" in the list.
        if (duringDrawFrame) duringDrawFrame();
        return drawFrameResult;
    }
    int Present() override {
        Record("Present");
        if (duringPresent) duringPresent();
        return presentResult;
    }
    int RestoreDevice() override {
        Record("RestoreDevice");
        // A successful restore makes later IsDeviceLost calls answer 0; a failed one leaves the
        // device lost, so the core can be watched trying again.
        if (restoreResult) lost = 0;
        return restoreResult;
    }
    int IsDeviceLost() override {
        Record("IsDeviceLost");
        return lost;
    }
    void ClearPictureLayer(int layer) override { Record("ClearPictureLayer(" + std::to_string(layer) + ")"); }
    int SetPictureLayer(int layer, const void*, int stride, int w, int h) override {
        Record("SetPictureLayer(" + Join({layer, stride, w, h}) + ")");
        return 1;
    }
    void BeginPictureDraws() override { Record("BeginPictureDraws"); }
    int DrawPictureLayer(int layer, int key, int mode, const draw::Rect* dest, const draw::Rect* src) override {
        // Only the presence of the rectangles is written, not their coordinates: a draw without
        // either reads "DrawPictureLayer(0,-1,0,null,null)".
        Record("DrawPictureLayer(" + Join({layer, key, mode}) + (dest ? ",dest" : ",null") + (src ? ",src" : ",null") +
               ")");
        return 1;
    }
    int SaveScreenShot(const char* name) override {
        Record(std::string("SaveScreenShot(") + name + ")");
        return 1;
    }
    // The battle map's operations.
    int loadMapResult = 1;
    int pickResult = 0;
    int pickValidResult = 1;
    int effectRunning = 0;
    std::vector<std::uint32_t> lastCells;    // what SetLayerCells handed over
    std::vector<std::uint32_t> lastObjects;  // and SetVisibleObjects
    std::vector<std::uint8_t> lastMask;
    // Kept so that a test can call the height callback itself.
    draw::CellHeightCallback lastHeights = nullptr;
    float lastPickX = 0, lastPickY = 0;
    void SetGroundImage(const void* top, int stride, int w, int h) override {
        Record(std::string("SetGroundImage(") + (top ? "pixels," : "null,") + Join({stride, w, h}) + ")");
    }
    void ShowGround(int on) override { Record("ShowGround(" + std::to_string(on) + ")"); }
    int LoadMap(int n) override {
        Record("LoadMap(" + std::to_string(n) + ")");
        return loadMapResult;
    }
    void SetMapArea(int a, int b, int c, int d) override { Record("SetMapArea(" + Join({a, b, c, d}) + ")"); }
    void SetVisibleObjects(const std::uint32_t* p, int n) override {
        // A null pointer or a count of zero or less gives an empty range, so nothing is read. The
        // copy lets a test look at the cells after the caller's array is gone, while the recorded
        // text shows the count exactly as it was passed.
        lastObjects.assign(p, p + (p && n > 0 ? n : 0));
        Record("SetVisibleObjects(" + std::to_string(n) + ")");
    }
    void SetCamera(float x, float y, float z, float yaw, float pitch, float zoom) override {
        char text[160];
        // Fixed decimals make the text comparable despite float noise: three places for the
        // position, four for the angles and the zoom. A text longer than the buffer is cut, not
        // written past its end.
        std::snprintf(text, sizeof text, "SetCamera(%.3f,%.3f,%.3f,%.4f,%.4f,%.4f)", x, y, z, yaw, pitch, zoom);
        Record(text);
    }
    int Pick(int mode, float x, float y) override {
        // The point is kept in fields and left out of the text, so tests can compare it with a
        // tolerance.
        lastPickX = x;
        lastPickY = y;
        Record("Pick(" + std::to_string(mode) + ")");
        return pickResult;
    }
    int IsPickValid(int id) override {
        Record("IsPickValid(" + std::to_string(id) + ")");
        return pickValidResult;
    }
    void SetNumber(std::uint32_t cell, int n, std::uint32_t colour) override {
        // Cells and colours are written in hexadecimal and counts in decimal, e.g.
        // "SetNumber(302,25,FF00FF00)".
        Record("SetNumber(" + Hex(cell) + "," + std::to_string(n) + "," + Hex(colour) + ")");
    }
    void RemoveNumber(std::uint32_t cell) override { Record("RemoveNumber(" + Hex(cell) + ")"); }
    void ClearNumbers() override { Record("ClearNumbers"); }
    void AddUnitMarker(std::uint32_t cell, int kind, std::uint32_t state, int value, int extra) override {
        // Join takes ints, so a state with its top bit set shows up as a negative number:
        // 0xFFFFFFFF is written as -1.
        Record("AddUnitMarker(" + Hex(cell) + "," + Join({kind, static_cast<int>(state), value, extra}) + ")");
    }
    void SetHighlight(int id) override { Record("SetHighlight(" + std::to_string(id) + ")"); }
    void ClearUnitMarkers() override { Record("ClearUnitMarkers"); }
    int IsEffectRunning() override {
        Record("IsEffectRunning");
        return effectRunning;
    }
    void AddEffect(std::uint32_t cell, int effect, int delay, float scale) override {
        // Keeps the first four characters of the six-decimal text, which cuts and does not round:
        // 1.0 gives "1.00" and 0.999 gives "0.99".
        Record("AddEffect(" + Hex(cell) + "," + Join({effect, delay}) + "," + std::to_string(scale).substr(0, 4) + ")");
    }
    void SetFixedMark(std::uint32_t cell, int id) override {
        Record("SetFixedMark(" + Hex(cell) + "," + std::to_string(id) + ")");
    }
    void SetMapMark(std::uint32_t cell, int id) override {
        Record("SetMapMark(" + Hex(cell) + "," + std::to_string(id) + ")");
    }
    void SetUnitMark(std::uint32_t cell, int id) override {
        Record("SetUnitMark(" + Hex(cell) + "," + std::to_string(id) + ")");
    }
    void SetCursorMark(std::uint32_t cell, int id) override {
        Record("SetCursorMark(" + Hex(cell) + "," + std::to_string(id) + ")");
    }
    void ClearUnitMarks() override { Record("ClearUnitMarks"); }
    void ClearEffectMarks() override { Record("ClearEffectMarks"); }
    void SetLayerLook(int layer, int texture, std::uint32_t colour, int value) override {
        Record("SetLayerLook(" + Join({layer, texture}) + "," + Hex(colour) + "," + std::to_string(value) + ")");
    }
    void ClearLayer(int layer) override { Record("ClearLayer(" + std::to_string(layer) + ")"); }
    void AddLayerCell(int layer, std::uint32_t cell) override {
        Record("AddLayerCell(" + std::to_string(layer) + "," + Hex(cell) + ")");
    }
    void RemoveLayerCell(int layer, std::uint32_t cell) override {
        Record("RemoveLayerCell(" + std::to_string(layer) + "," + Hex(cell) + ")");
    }
    void SetLayerCells(int layer, const std::uint32_t* cells, int n) override {
        lastCells.assign(cells, cells + (cells && n > 0 ? n : 0));
        Record("SetLayerCells(" + std::to_string(layer) + "," + (cells ? "cells," : "null,") + std::to_string(n) + ")");
    }
    void SetLayerHeights(int layer, draw::CellHeightCallback cb) override {
        lastHeights = cb;
        Record("SetLayerHeights(" + std::to_string(layer) + (cb ? ",callback)" : ",null)"));
    }
    void SetCellMask(const std::uint8_t* mask, int n) override {
        // Same guard as for the object list: null or a count of zero or less leaves lastMask
        // empty.
        lastMask.assign(mask, mask + (mask && n > 0 ? n : 0));
        Record("SetCellMask(" + std::to_string(n) + ")");
    }
    void SetDarkColour(std::uint32_t colour) override { Record("SetDarkColour(" + Hex(colour) + ")"); }
    void ReloadMarks() override { Record("ReloadMarks"); }
    // The console: the registered commands are kept in order (tests run lines through them), and
    // what the commands print is gathered as text, a blank for a space and '\n' for a new line.
    std::vector<std::pair<std::string, draw::ConsoleCommand>> commands;
    std::string printed;
    std::vector<std::string> typed;  // ConsoleInput's texts
    void ShowConsole(int on) override { Record("ShowConsole(" + std::to_string(on) + ")"); }
    void ClearConsole(int keep) override { Record("ClearConsole(" + std::to_string(keep) + ")"); }
    void NotifyConsole(std::uint64_t) override { Record("NotifyConsole"); }
    void SetConsoleSize(int tenths) override { Record("SetConsoleSize(" + std::to_string(tenths) + ")"); }
    int AddConsoleCommand(const char* word, draw::ConsoleCommand handler) override {
        Record(std::string("AddConsoleCommand(") + word + ")");
        // Registration order and repeated words are preserved, since this is a list and not a map.
        commands.emplace_back(word, handler);
        return 1;
    }
    void ClearConsoleCommands() override {
        Record("ClearConsoleCommands");
        commands.clear();
    }
    // Output is gathered apart from the call list, so what a command prints never disturbs a
    // comparison of Ops().
    void ConsolePrint(const char* text) override { printed += text; }
    void ConsoleSpace() override { printed += ' '; }
    void ConsoleNewLine() override { printed += '\n'; }
    void ConsoleInput(const char* text) override {
        Record("ConsoleInput");
        typed.emplace_back(text);
    }
    draw::MessageFilter GetConsoleHandler() override {
        Record("GetConsoleHandler");
        return &RecordingDraw::ConsoleHandler;
    }
    static std::vector<std::string> consoleSeen;  // messages the console's handler saw
    int consoleAnswer = 7;                        // what it returns
    int SaveRegionShot(const char* name) override {
        Record(std::string("SaveRegionShot(") + name + ")");
        return 1;
    }

    // Not owned. The static callbacks and RecordingFactory reach the library under test through
    // it, and it is null outside a test.
    static RecordingDraw* current;
    static std::vector<std::string> filtered;  // messages the library's filter saw

private:
    // Notes the message number in decimal and ignores the other arguments. It answers 0 when no
    // library is current, so a late call touches no dead object.
    static int ConsoleHandler(std::uint64_t, std::uint32_t message, std::uintptr_t, std::intptr_t) {
        consoleSeen.push_back(std::to_string(message));
        return current ? current->consoleAnswer : 0;
    }
    static int Filter(std::uint64_t, std::uint32_t message, std::uintptr_t, std::intptr_t) {
        filtered.push_back(std::to_string(message));
        return current ? current->filterAnswer : 0;
    }
    // Upper case without prefix or padding: 0x302 gives "302" and 0 gives "0". Eight digits at
    // most, so the buffer is large enough.
    static std::string Hex(std::uint32_t v) {
        char text[16];
        std::snprintf(text, sizeof text, "%X", v);
        return text;
    }
    static std::string Join(std::initializer_list<int> values) {
        std::string s;
        // The comma goes before each value but the first, which is recognised by the string still
        // being empty: {3, -1} gives "3,-1".
        for (int v : values) s += (s.empty() ? "" : ",") + std::to_string(v);
        return s;
    }
    void Record(const std::string& op) {
        std::error_code ec;
        // The error_code overload does not throw when the current directory cannot be read; the
        // path is then empty. The null test on g_draw must come first, as the library can be
        // called while no binding exists.
        calls.push_back({op, std::filesystem::current_path(ec).string(), g_draw && g_draw->Dll().Busy()});
    }
};

// Inline definitions let several test sources include this header and still share one object.
inline RecordingDraw* RecordingDraw::current = nullptr;
inline std::vector<std::string> RecordingDraw::filtered;
inline std::vector<std::string> RecordingDraw::consoleSeen;

// The version RecordingFactory was last asked for; NullFactory leaves it alone.
inline int g_factoryVersion = 0;
inline draw::IDllDraw* RecordingFactory(int version, void*) {
    g_factoryVersion = version;
    return RecordingDraw::current;
}
// Plays a library that yields no interface, for tests of the failure path.
inline draw::IDllDraw* NullFactory(int, void*) { return nullptr; }

struct Box {
    std::string text;
    std::string caption;
    plat::UINT type = 0;
};

// Records every message box (texts in UTF-8) and answers OK.
class BoxRecorder {
public:
    BoxRecorder() {
        // The handler captures this, so the recorder must stay where it is while installed.
        // Copying is deleted for that reason, and the destructor puts an empty handler back.
        plat::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, plat::UINT type) {
            boxes.push_back({text, caption, type});
            return plat::IDOK;
        });
    }
    ~BoxRecorder() { plat::SetMessageBoxHandler({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
    std::vector<Box> boxes;
};

// The render core bound to a RecordingDraw, on a message window of its own.
class RenderCoreTest : public ::testing::Test {
protected:
    // The core is not created here: each test calls Create itself and can change the library's
    // answers beforehand.
    void SetUp() override {
        RecordingDraw::current = &lib;
        RecordingDraw::filtered.clear();
        SetDrawFactoryOverride(&RecordingFactory);
        plat::ResetMessageQueue();
        plat::ResetInputState();
        window = std::make_unique<testsupport::RecordingWindow>();
    }
    void TearDown() override {
        // Closing comes first, while the library, the factory and the window are all still there
        // for the core to use. The test on g_draw covers tests that never created a core or have
        // closed it already.
        if (g_draw) g_draw->Close();
        SetDrawFactoryOverride(nullptr);
        RecordingDraw::current = nullptr;
        // From here on process-wide settings go back to their defaults, so one test cannot affect
        // the next.
        ResetDiagParameters();
        SetMinimisedQuery({});
        plat::SetFakeClock({}, {});
        plat::ResetInputState();
        plat::ResetMessageQueue();
        window.reset();
    }
    CQZDraw* Create(int fullScreen = 0) { return CQZDraw::Create(window->Handle(), 800, 600, fullScreen, 0); }
    // A key message's lParam: bit 30 set for a key already down.
    static plat::LPARAM KeyLParam(bool repeat) { return 1 | (repeat ? (plat::LPARAM{1} << 30) : 0); }

    // The test framework builds a new fixture for each test, so the answers start from their
    // defaults every time.
    RecordingDraw lib;
    BoxRecorder boxes;
    // Held by pointer so that it is made after the queue and input resets in SetUp and destroyed
    // as the last step of TearDown.
    std::unique_ptr<testsupport::RecordingWindow> window;
};

// A clock that only moves when the code sleeps, so waits of any length run at once.
class FakeClock {
public:
    FakeClock() {
        // Reading the clock does not move it, so a loop that polls the time without sleeping would
        // never end under this clock.
        plat::SetFakeClock([this] { return now; },
                           [this](plat::DWORD ms) {
                               // Both move by the same amount, so slept tells how long the code
                               // waited even if a test sets now itself.
                               now += ms;
                               slept += ms;
                           });
    }
    ~FakeClock() { plat::SetFakeClock({}, {}); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    plat::DWORD now = 1000;
    plat::DWORD slept = 0;
};

}  // namespace rendertest
