#include "media/MessageText.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "media/MessageTextIndex.h"
#include "media/PackFile.h"

namespace {

// The stored bytes of the message file (empty optional while not loaded) and their texts. The
// index is rebuilt from the bytes at every load, so a fetch never decodes the stream again.
std::optional<std::vector<std::uint8_t>> MessageData;
CMessageTextIndex MessageIndex;
bool MessageDataComplete = false;  // every byte of the file was read

}  // namespace

void FreeMessageFile() {
    MessageData.reset();
    MessageIndex.Clear();
    MessageDataComplete = false;
}

bool MessageFileLoaded() { return MessageData.has_value(); }

bool MessageFileIntact() { return MessageData && MessageDataComplete && MessageIndex.Intact(); }

bool LoadMessageFile() {
    FreeMessageFile();
    CPackFile file;
    if (!file.Open(kMessageFileName)) return false;
    std::vector<std::uint8_t> data(file.GetLength());
    const unsigned got = data.empty() ? 0 : file.Read(data.data(), static_cast<unsigned>(data.size()));
    file.Close();
    const bool complete = got == data.size();
    // Only what was really read is kept and decoded.
    data.resize(got);
    MessageIndex.Build(data);
    MessageData = std::move(data);
    MessageDataComplete = complete;
    return complete;
}

std::string GetMessageText(int n) {
    if (!MessageData && !LoadMessageFile()) return "MessageReadError";
    return MessageIndex.Text(n);
}
