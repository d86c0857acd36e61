// The message window: pictures, set-up and the steps of its tick. The typesetter that the
// typing step runs is in MessageTypeset.cpp.
#include "app/MessageWindow.h"

#include <cstring>

#include "app/GuiControl.h"
#include "app/MessageWindowHost.h"
#include "media/Dib.h"
#include "platform/Font.h"
#include "platform/Messages.h"

namespace {

// ぁぃぅぇぉっゃゅょ。、ァィゥェォッャュョ」ー々
constexpr char kKinsokuList[] =
    "\x82\x9F\x82\xA1\x82\xA3\x82\xA5\x82\xA7\x82\xC1\x82\xE1\x82\xE3\x82\xE5"  // ぁぃぅぇぉっゃゅょ
    "\x81\x42\x81\x41"                                                          // 。、
    "\x83\x40\x83\x42\x83\x44\x83\x46\x83\x48\x83\x62\x83\x83\x83\x85\x83\x87"  // ァィゥェォッャュョ
    "\x81\x76\x81\x5B\x81\x58";                                                 // 」ー々

// Stored in m_blinkWait after each change: four ticks count it from 4 down to 0 and the fifth
// changes the prompt.
constexpr int kBlinkTicks = 4;  // the prompt changes every fifth tick

std::unique_ptr<CDib> NewPicture(int width, int height, int bits) {
    auto picture = std::make_unique<CDib>();
    picture->Create(width, height, bits, 0);  // a failed creation leaves an empty picture
    return picture;
}

}  // namespace

CMessageWindow::CMessageWindow() : CMessageWindow(plat::RECT{}, 0, 0, 32) {}

CMessageWindow::CMessageWindow(const plat::RECT& box, int layer, int keyed, int bits) : m_layer(layer), m_box(box) {
    m_keyed = keyed;
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    m_background = NewPicture(w, h, bits);
    m_composite = NewPicture(w, h, bits);
    m_output = NewPicture(w, h, bits);
}

// The flag lives in shared storage, so a step holding its own copy of the pointer can still read
// false here after the window's memory is gone.
CMessageWindow::~CMessageWindow() { *m_alive = false; }

void CMessageWindow::SetupText(int x, int y, std::uint8_t size, std::uint8_t lineHeight, int columns, int lines,
                               std::uint8_t colour) {
    m_palettePicture = std::make_unique<CDib>();
    m_palettePicture->Load("data\\refer.bmp");  // missing: the canvas keeps the default colours

    m_textX = x;
    m_textY = y;
    // The minimum of 8 also keeps m_fontSize from being 0, the value with which Tick does nothing.
    m_fontSize = size < 8 ? 8 : size;
    m_lineHeight = lineHeight < m_fontSize ? m_fontSize : lineHeight;
    m_columns = columns;
    m_lines = lines;
    m_cellWidth = static_cast<std::uint8_t>(m_fontSize / 2);

    m_canvas = std::make_unique<CDib>();
    // The products are taken in 64 bits so that large arguments cannot overflow an int before the
    // range check. With size 16 and 40 columns the width is 40 * 8 = 320. An area outside 1 to
    // 32768 pixels leaves the canvas object without a Create call, which is why ClearPage and
    // StepScroll ask HasPixels first.
    const long long cw = static_cast<long long>(m_columns) * m_cellWidth;
    const long long ch = static_cast<long long>(m_lines) * m_lineHeight;
    if (cw > 0 && ch > 0 && cw <= 1 << 15 && ch <= 1 << 15) {
        m_canvas->Create(static_cast<int>(cw), static_cast<int>(ch), 8, 0);
        m_canvas->CopyPalette(m_palettePicture.get());
    }
    // Without the font the text engine still runs; its characters are then empty cells.
    m_font = plat::Font::Get(plat::kGothicFaceName, m_fontSize, plat::kFontWeightLight);

    // The cursor and all waits start afresh, but m_pending and m_done are left alone, so text
    // queued before the set-up is still typed.
    m_column = 0;
    m_line = 0;
    m_barIndex = colour;
    m_foreIndex = colour;
    m_backIndex = 0;
    m_reverse = 0;
    m_pauseMode = 2;
    m_pauseLeft = 0;
    m_state = kMessageTyping;
    m_blinkOn = 0;
    m_delay = 0;
    m_delayLeft = 0;
    m_indent = 0;
    m_keyIndex = 0;
    m_leftClicks = 0;
    m_rightClicks = 0;
    m_blinkWait = 0;
    m_voiceChannel = -1;
    m_fullWidth = 0;
    m_busy = 0;
    m_kinsokuOn = 1;
    m_kinsokuList.assign(kKinsokuList, sizeof kKinsokuList - 1);
    // A scroll before the first "$s" moves by the constructor's step of 2 in half-line steps.
    if (m_scrollCount == 0 && m_scrollStep == 2) m_scrollCount = static_cast<std::uint8_t>(m_lineHeight / 2);
}

void CMessageWindow::AppendText(std::string_view text) {
    m_done = 0;
    // Without a NUL, find gives npos and substr takes the whole text. Appending keeps text that is
    // still being typed in front of the new part.
    m_pending.append(text.substr(0, text.find('\0')));
}

void CMessageWindow::Compose(const CDib* picture) {
    // The constructor makes the three pictures together, so testing one pointer covers them all.
    if (!picture || !m_background) return;
    m_background->Blit(picture, 0, 0, 0);
    m_composite->CopyFrom(m_background.get());
    m_output->CopyFrom(m_composite.get());
}

void CMessageWindow::DrawPicture(const CDib* picture, int x, int y, const plat::RECT& source,
                                 const std::uint32_t* key) {
    if (!picture || !m_background) return;
    plat::RECT rect = source;
    // Clamping does not move the destination: a source left of -5 still puts picture column 0 at
    // x.
    if (rect.left < 0) rect.left = 0;
    if (rect.top < 0) rect.top = 0;
    if (rect.right == -1) rect.right = picture->GetWidth();
    if (rect.bottom == -1) rect.bottom = picture->GetHeight();
    if (picture->GetBitCount() == 8) {
        m_background->BlitRect(picture, x, y, rect, key ? static_cast<std::uint8_t>(*key) : 0);
    } else if (key) {
        m_background->BlitKeyRect(picture, x, y, rect, *key);
    } else {
        m_background->BlitRect(picture, x, y, rect, 0);
    }
    m_composite->CopyFrom(m_background.get());
    m_output->CopyFrom(m_composite.get());
}

int CMessageWindow::GetBitCount() const { return m_composite ? m_composite->GetBitCount() : 0; }

std::uint8_t CMessageWindow::GetBackIndex() const {
    // The first stored pixel: the bottom-left one, as the rows are kept bottom-up.
    if (!m_composite || !m_composite->HasPixels()) return 0;
    return m_composite->GetBits()[0];
}

std::uint32_t CMessageWindow::GetBackColour() const {
    if (!m_composite) return 0;
    const int bits = m_composite->GetBitCount();
    if (bits != 24 && bits != 32) return 0;
    return m_composite->GetPixelRGB(0, 0) & 0x00FFFFFFu;
}

void CMessageWindow::RefreshOutput(bool takeColours) {
    // Drawing the background first wipes the previous text out of the composite; the canvas then
    // goes over it with m_keyIndex as its key. The output is copied last, so it receives only the
    // finished result.
    m_composite->Blit(m_background.get(), 0, 0, 0);
    if (m_canvas) {
        if (takeColours) m_canvas->CopyPalette(m_composite.get());
        m_composite->Blit(m_canvas.get(), m_textX, m_textY, m_keyIndex);
    }
    m_output->CopyFrom(m_composite.get());
}

void CMessageWindow::ClearPage(int resetDone) {
    if (m_canvas && m_canvas->HasPixels()) std::memset(m_canvas->GetBits(), m_backIndex, m_canvas->GetImageBytes());
    m_column = m_indent;
    m_line = 0;
    if (resetDone) m_done = 0;
}

void CMessageWindow::Reset() {
    if (m_state == kMessageTyping) {
        ClearPage(1);
        return;
    }
    if (m_state == kMessageWaitVoice) {
        // A local copy of the pointer keeps the flag readable; m_alive itself is a member and dies
        // with the window.
        const auto alive = m_alive;
        GetMessageWindowHost().StopVoice(m_voiceChannel);
        if (!*alive) return;  // closed while the stop pumped messages
        m_voiceChannel = -1;
    }
    m_pending.clear();
    ClearPage(1);
    m_state = kMessageTyping;
}

void CMessageWindow::Tick() {
    // Steps that change the picture clear m_stepAllowed, and the next one waits until SetDirty
    // sets it. m_busy turns away a nested Tick, which can arrive when a step makes a call that
    // pumps messages.
    if (m_fontSize == 0 || !m_stepAllowed || m_busy) return;
    m_busy = 1;
    const auto alive = m_alive;
    switch (m_state) {
        case kMessageTyping: StepTyping(); break;
        case kMessageWaitClick:
        case kMessageWaitClickThenScroll: StepClickWait(); break;
        case kMessageScrolling: StepScroll(); break;
        case kMessageWaitVoice: StepVoiceWait(); break;
        default: break;
    }
    if (!*alive) return;  // deleted by something the step called
    m_busy = 0;
    if (m_closeRequested) {
        m_closeRequested = false;
        // The function is static and gets the layer by value, so it needs nothing of the window
        // once the press has begun.
        PressOkButton(m_layer);  // last: the press may delete this window
    }
}

void CMessageWindow::StepTyping() {
    MessageWindowHost& host = GetMessageWindowHost();
    if (m_pending.empty()) {
        if (m_done) return;
        RefreshOutput(true);
        // Set before the message, because its handler may append text, which clears the flag
        // again; setting it afterwards would lose that text's typing.
        m_done = 1;
        host.TextDone();  // last: nothing of the window is touched after the message
        return;
    }
    if (m_done) return;
    if (m_delayLeft > 0) {
        if (host.IsKeyDown(plat::VK_RBUTTON)) {
            // Holding the right button drops the rest of the delay, yet this tick still ends here;
            // typing goes on with the next one.
            m_delayLeft = 0;
        } else {
            --m_delayLeft;
        }
        return;
    }
    const auto alive = m_alive;
    // The result goes into a local first, since assigning straight to m_pending would write into a
    // window deleted during the call.
    std::string rest = Typeset();
    if (!*alive) return;
    m_pending = std::move(rest);
    // With m_delay 3 the next three ticks count 3, 2, 1 down to 0 and the fourth types again.
    if (m_delay > 0 && !host.IsKeyDown(plat::VK_RBUTTON)) m_delayLeft = m_delay;
}

void CMessageWindow::XorBar() {
    if (!m_canvas) return;
    const int y = (m_line + 1) * m_lineHeight;
    m_canvas->DrawIndexed(0, y - 2, m_columns * m_cellWidth - 1, y - 1, kRopXor, m_barIndex, kDrawFilled);
}

void CMessageWindow::StepClickWait() {
    MessageWindowHost& host = GetMessageWindowHost();
    // Any change of the counter since BeginClickWait ends the wait; holding Control ends it
    // without a click.
    if (m_clickMark != m_leftClicks || host.IsKeyDown(plat::VK_CONTROL)) {
        // Both blink phases of the triangle leave a glyph, so it is overwritten whatever the
        // phase. The bar is on the canvas only while m_blinkOn is set, and another XOR at any
        // other time would draw it.
        if (m_promptKind == 0) {
            DrawGlyph(kFullWidthSpace, m_column, m_line);
        } else if (m_blinkOn) {
            XorBar();
        }
        m_blinkOn = 0;
        RefreshOutput(true);
        m_stepAllowed = 0;
        m_state = m_state == kMessageWaitClickThenScroll ? kMessageScrolling : kMessageTyping;
        return;
    }
    if (m_blinkWait > 0) {
        --m_blinkWait;
        return;
    }
    ShowPrompt();
}

void CMessageWindow::ShowPrompt() {
    // The triangle takes two cells. With 40 columns it still fits at column 38, but at 39 the bar
    // is used instead.
    m_promptKind = (m_fullWidth == 1 || m_column >= m_columns - 1) ? 1 : 0;
    if (m_promptKind == 0) {
        DrawGlyph(m_blinkOn ? kPromptOpenTriangle : kPromptFilledTriangle, m_column, m_line);
    } else {
        XorBar();
    }
    // Must flip with each XorBar, so that StepClickWait knows whether a bar is left to remove.
    m_blinkOn = !m_blinkOn;
    RefreshOutput(true);
    m_stepAllowed = 0;
    m_blinkWait = kBlinkTicks;
}

void CMessageWindow::StepScroll() {
    if (m_canvas && m_canvas->HasPixels()) {
        const int height = m_canvas->GetHeight();
        // Limited to the height so that height - step below cannot become negative.
        const int step = m_scrollStep < height ? m_scrollStep : height;
        const std::size_t rowBytes = m_canvas->GetRowBytes();
        // Rows are copied in rising y, so each source row is read before it is overwritten. With
        // height 60 and step 2, rows 2 to 59 move to 0 to 57, and rows 58 and 59 are then filled
        // with the background index.
        for (int y = 0; y + step < height; ++y) std::memmove(m_canvas->GetRow(y), m_canvas->GetRow(y + step), rowBytes);
        for (int y = height - step; y < height; ++y) std::memset(m_canvas->GetRow(y), m_backIndex, rowBytes);
    }
    RefreshOutput(true);
    m_stepAllowed = 0;
    // A scroll that was given no steps ends with this one instead of wrapping round to 255.
    if (m_scrollLeft > 0) --m_scrollLeft;
    // Only the column is reset; m_line stays as it was when the scroll began.
    if (m_scrollLeft == 0) {
        m_state = kMessageTyping;
        m_column = m_indent;
    }
}

void CMessageWindow::StepVoiceWait() {
    MessageWindowHost& host = GetMessageWindowHost();
    if (!host.HasSoundManager()) {
        m_state = kMessageTyping;
        return;
    }
    // Here the mark is compared with the right-click counter, not the left one as in the click
    // wait. The wait goes on only while the voice plays and that counter is unchanged.
    if (host.IsPlaying(m_voiceChannel) && m_clickMark == m_rightClicks) return;
    const auto alive = m_alive;
    host.StopVoice(m_voiceChannel);
    if (!*alive) return;
    m_voiceChannel = -1;
    m_state = kMessageTyping;
}

// Waiting mouse messages are removed before the mark is taken, so a click made earlier and still
// queued cannot end the new wait. The zeroed blink fields make the first prompt appear without
// delay, in its filled form.
void CMessageWindow::BeginClickWait() {
    GetMessageWindowHost().RemoveMouseMessages();
    m_blinkWait = 0;
    m_blinkOn = 0;
    m_clickMark = m_leftClicks;
}

void CMessageWindow::PressOkButton(int layer) {
    MessageWindowHost& host = GetMessageWindowHost();
    const std::vector<GuiControl*>* controls = host.Controls();
    if (!controls) return;
    for (const GuiControl* c : *controls) {
        if (c && c->layer == layer && (c->id == kOkButtonId || c->id == kOkButtonAltId)) {
            // Leave the loop at once after this: the press may change the very list being walked.
            host.PressOkButton(*c);
            return;
        }
    }
}
