// Japanese text costs: typesetting a page of a message window (one typing step) and making
// the text picture of a label, which the battle frame does twice per presented frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/MessageWindow.h"
#include "app/TextImage.h"
#include "media/Dib.h"
#include "platform/Encoding.h"

namespace {

// 400 characters: 300 full-width (kana and kanji) and 100 half-width, with line feeds.
std::string Page() {
    const std::string full = plat::Utf8ToCp932("騎士団は北の砦へ向かった。敵の数はおよそ三倍、");
    const std::string half = "HP 120/300 AP 4";
    std::string page;
    int chars = 0;
    while (chars < 400) {
        for (std::size_t i = 0; i + 1 < full.size() && chars < 400; i += 2, ++chars) page.append(full, i, 2);
        for (std::size_t i = 0; i < half.size() && chars < 400; ++i, ++chars) page += half[i];
        if (chars < 400) {
            page += '\n';
            ++chars;
        }
    }
    return page;
}

void BM_TypesetPage(benchmark::State& state) {
    // The message box's text area: 74 half-width columns, 12-pixel font on 16-pixel lines.
    CMessageWindow window(plat::RECT{0, 0, 660, 240}, 0, 0, 32);
    window.SetupText(120, 10, 12, 16, 74, 14, 7);
    const std::string page = Page();
    for (auto _ : state) {
        window.ClearPage(1);
        window.m_pending = page;
        window.m_pending = window.Typeset();
        benchmark::DoNotOptimize(window.m_pending);
    }
    state.counters["left"] = static_cast<double>(window.m_pending.size());
    state.counters["line"] = window.m_line;
}
BENCHMARK(BM_TypesetPage)->Unit(benchmark::kMicrosecond);

void BM_MakeTextImageLabel(benchmark::State& state) {
    const std::string label = plat::Utf8ToCp932("魔導騎士ヴァルキリー隊第三小隊長");  // 16 characters
    const std::uint8_t fore = 255, back = 4;
    delete MakeTextImage(label, 12, 0, 0, &fore, &back);  // warm the font and glyph caches
    for (auto _ : state) {
        CDib* picture = MakeTextImage(label, 12, 0, 0, &fore, &back);
        benchmark::DoNotOptimize(picture);
        delete picture;
    }
}
BENCHMARK(BM_MakeTextImageLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
