/*
 * Builds the save image from the current tables and applies one back to them. Building captures a
 * SaveBody, serializes it behind a zeroed header, sums the plain bytes and then complements them.
 * Applying runs the other way and commits only after the last check, so a refused image changes no
 * table. The sum covers the body alone, so the title and resume word can be set on a finished
 * image without recomputing it.
 */
#include "campaign/SaveImage.h"
#include "platform/LittleEndian.h"

#include <memory>
#include <string>

#include "app/Random.h"
#include "app/TextUtil.h"
#include "campaign/SaveBody.h"
#include "campaign/SaveNotice.h"

// Header and body offsets are declared in separate headers; these checks keep them joined without
// a gap and the block size equal to the body's end.
static_assert(save_header::kEnd == save_offset::kBody);
static_assert(static_cast<std::size_t>(kSaveBlockSize) == save_offset::kEnd);

namespace {

// The notices of a refused image.
const char* const kVersionNotice =
    "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xcc\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93"
    "\x82\xaa\x88\xd9\x82\xc8\x82\xe8\x82\xdc\x82\xb7";  // セーブデータのバージョンが異なります
const char* const kSizeNotice =
    "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x83\x54\x83\x43\x83\x59\x82\xaa\x88\xd9\x82\xc8"
    "\x82\xe8\x82\xdc\x82\xb7";  // セーブデータサイズが異なります
const char* const kDamageNotice =
    // ロードしようとしたデータは壊れているようです
    "\x83\x8d\x81\x5b\x83\x68\x82\xb5\x82\xe6\x82\xa4\x82\xc6\x82\xb5\x82\xbd\x83\x66\x81\x5b\x83\x5e"
    "\x82\xcd\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xe6\x82\xa4\x82\xc5\x82\xb7"
    "\n"
    // ですから、利用することができません
    "\x82\xc5\x82\xb7\x82\xa9\x82\xe7\x81\x41\x97\x98\x97\x70\x82\xb7\x82\xe9\x82\xb1\x82\xc6\x82\xaa"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";

constexpr std::size_t kTitleLength = save_header::kTitleBytes - 1;

std::uint16_t GetU16(std::span<const std::uint8_t> b, std::size_t at) { return le::Get16(b.data() + at); }

std::uint32_t GetU32(std::span<const std::uint8_t> b, std::size_t at) { return le::Get32(b.data() + at); }

void PutU16(SaveBlock& b, std::size_t at, std::uint16_t v) { le::Put16(b.data() + at, v); }

void PutU32(SaveBlock& b, std::size_t at, std::uint32_t v) { le::Put32(b.data() + at, v); }

std::optional<std::uint16_t> HeaderWord(std::span<const std::uint8_t> block, std::size_t at) {
    if (block.size() < save_header::kEnd) {
        return std::nullopt;
    }
    return GetU16(block, at);
}

// The longest prefix of at most `limit` bytes that does not end inside a two-byte character;
// like the C string it stands for, the text ends at a zero byte.
std::size_t CutAtCharacter(std::string_view text, std::size_t limit) {
    // With a limit of 31, a name of 16 two-byte characters stops at 30, because the next one would
    // end at 32. A lead byte with nothing after it is dropped too.
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        const std::size_t width = IsSjisLeadByte(static_cast<std::uint8_t>(text[pos])) ? 2 : 1;
        if (pos + width > limit || pos + width > text.size()) {
            break;
        }
        pos += width;
    }
    return pos;
}

}  // namespace

int SaveBlockSize() { return kSaveBlockSize; }

std::uint16_t SaveBodySum(std::span<const std::uint8_t> plainBody) {
    // 32 bits are ample for an image body: 169,397 bytes of 255 add up to 43,196,235.
    std::uint32_t sum = 0;
    for (std::uint8_t byte : plainBody) {
        sum += byte;
    }
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

SaveBlock BuildSaveBlock(std::uint16_t kind) {
    // CommitSaveBody sets the seed from the saved state as well, so play that goes on after saving
    // and play resumed from the image start from the same seed.
    g_stockRefillSeed = g_randomState;
    const std::unique_ptr<SaveBody> body = CaptureSaveBody();

    // The writer appends the body after these 48 zero bytes, and the header fields are filled in
    // afterwards.
    SaveBlock block(save_header::kEnd, 0);
    block.reserve(kSaveBlockSize);
    rec::Writer writer(block);
    writer(*body);

    PutU16(block, save_header::kVersion, kSaveVersion);
    PutU32(block, save_header::kSize, static_cast<std::uint32_t>(kSaveBlockSize));
    PutU16(block, save_header::kKind, kind);
    // Taken only after the writer is done, since growth of the vector could move its storage and
    // leave the span dangling.
    const std::span<std::uint8_t> stored(block.data() + save_header::kEnd, block.size() - save_header::kEnd);
    // Must come before the loop below, because the sum is defined over the plain bytes.
    PutU16(block, save_header::kSum, SaveBodySum(stored));
    for (std::uint8_t& byte : stored) {
        byte = static_cast<std::uint8_t>(~byte);
    }
    return block;
}

int ApplySaveBlock(std::span<const std::uint8_t> block) {
    // Comes first because the header reads and the copy below rely on the block being this long.
    if (block.size() < static_cast<std::size_t>(kSaveBlockSize)) {
        ShowSaveNotice(kSizeNotice);
        return 0;
    }
    // Only lower versions are refused here; a higher one still has to pass the size and sum
    // checks.
    if (GetU16(block, save_header::kVersion) < kSaveVersion) {
        ShowSaveNotice(kVersionNotice);
        return 0;
    }
    if (GetU32(block, save_header::kSize) != static_cast<std::uint32_t>(kSaveBlockSize)) {
        ShowSaveNotice(kSizeNotice);
        return 0;
    }

    // Decoded into a copy: the caller's block stays as it was.
    std::vector<std::uint8_t> plain(block.begin() + save_header::kEnd, block.begin() + kSaveBlockSize);
    for (std::uint8_t& byte : plain) {
        byte = static_cast<std::uint8_t>(~byte);
    }
    if (SaveBodySum(plain) != GetU16(block, save_header::kSum)) {
        ShowSaveNotice(kDamageNotice);
        return 0;
    }

    auto body = std::make_unique<SaveBody>();
    rec::Reader reader(plain);
    reader(*body);
    // The fields must use up the body exactly; bytes left over count as damage just as a failed
    // read does.
    if (reader.Failed() || reader.Position() != plain.size()) {
        ShowSaveNotice(kDamageNotice);
        return 0;
    }
    CommitSaveBody(*body);
    return 1;
}

std::optional<std::uint16_t> SaveBlockVersion(std::span<const std::uint8_t> block) {
    return HeaderWord(block, save_header::kVersion);
}

std::optional<std::uint16_t> SaveBlockKind(std::span<const std::uint8_t> block) {
    return HeaderWord(block, save_header::kKind);
}

std::optional<std::uint16_t> SaveBlockResumeWord(std::span<const std::uint8_t> block) {
    return HeaderWord(block, save_header::kResume);
}

void SetSaveResumeWord(SaveBlock& block, std::uint16_t value) {
    if (block.size() >= save_header::kEnd) {
        PutU16(block, save_header::kResume, value);
    }
}

void SetSaveTitle(SaveBlock& block, std::string_view nameCp932) {
    if (block.size() < save_header::kEnd) {
        return;
    }
    const std::size_t kept = CutAtCharacter(nameCp932, kTitleLength);
    std::string title(nameCp932.substr(0, kept));
    // At most 31 bytes were kept, so this only pads: a 30-byte name gets one blank.
    title.resize(kTitleLength, ' ');
    for (std::size_t i = 0; i < kTitleLength; ++i) {
        block[save_header::kTitle + i] = static_cast<std::uint8_t>(title[i]);
    }
    // Byte 33 of the image, the last of the title field; the size field begins at 36.
    block[save_header::kTitle + kTitleLength] = 0;
}
