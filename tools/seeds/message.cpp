// Seeds of message_fuzz: small message files with CR LF, empty and two-byte texts.
#include "tools/FileRegistry.h"
#include "tools/MessageFileWriter.h"

static tools::RegisterSeeds reg("message", [](const std::filesystem::path& root) {
    const auto dir = root / "message_fuzz";
    tools::WriteFileBytes(dir / "small",
                          tools::BuildMessageFile({"zero", "", "CR LF\r\nnext", "lone\rCR", "\x83\x41\x83\x43"}));
    std::vector<std::string> many(300);
    // Every third text is filled and the two after it are empty; entry 12 is "text 1", so the
    // texts also repeat.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = i % 3 ? "" : "text " + std::to_string(i % 11);
    tools::WriteFileBytes(dir / "many", tools::BuildMessageFile(many));
    // The 2,100-character text goes through the unchecked builder; "after" gives the reader an
    // entry beyond it.
    tools::WriteFileBytes(dir / "long", tools::BuildMessageFileUnchecked({std::string(2100, 'L'), "after"}));
});
