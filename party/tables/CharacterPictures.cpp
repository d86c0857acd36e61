/*
 * Turns a character row into a loaded picture. A pair picture starts as a canvas onto which each
 * face is loaded, blitted and freed in turn. CharacterRules supplies the partner, the side each
 * member takes and, when expressions are asked for, the affinity that picks one suffix for both
 * faces.
 */
#include "party/tables/CharacterPictures.h"

#include <cstdio>

#include "media/Dib.h"
#include "media/PictureLoaders.h"
#include "party/tables/CharacterRules.h"

namespace {

constexpr int kPairWidth = 200;
constexpr int kPairHeight = 140;
constexpr int kKnightX = 100;
constexpr int kPartnerX = 0;

// Draws a picture opaque at (x, 0); the picture is freed.
void Place(CDib& pair, std::unique_ptr<CDib> face, int x) {
    // A null face is skipped, leaving its side of the canvas as it was.
    if (face) pair.Blit(face.get(), x, 0, 0);
}

std::unique_ptr<CDib> Loaded(const char* path) {
    auto dib = std::make_unique<CDib>();
    dib->Load(path);
    return dib;
}

std::unique_ptr<CDib> FaceOf(std::uint8_t row, const char* suffix) {
    return LoadFacePicture(CharacterRow(row).face, suffix);
}

}  // namespace

std::unique_ptr<CDib> LoadCharaPicture(std::uint8_t character, int kind) {
    if (!IsKnight(character) && !IsPartner(character)) return nullptr;
    static const char* const kSuffixes[] = {"", "a", "b", "c", "d", "e"};
    // The range test keeps kind inside kSuffixes: 3 gives "c", while 0, 6 or -1 give no suffix.
    const char* suffix = kind >= 1 && kind <= 5 ? kSuffixes[kind] : "";
    char path[40];
    std::snprintf(path, sizeof path, "data\\CHARA%02d%s.png", character, suffix);
    return Loaded(path);
}

const char* AffinityFaceSuffix(int affinity) {
    if (affinity <= 20) return "b";
    if (affinity <= 40) return nullptr;
    if (affinity <= 60) return "a";
    return "e";
}

std::unique_ptr<CDib> LoadPairFacePicture(std::uint8_t character, bool useAffinity) {
    auto pair = std::make_unique<CDib>();
    pair->Create(kPairWidth, kPairHeight, 1, 0);
    if (character == 0) {
        Place(*pair, Loaded("data\\kaon02.bmp"), kPartnerX);
        Place(*pair, Loaded("data\\Kaon01.bmp"), kKnightX);
        return pair;
    }
    const std::uint8_t member = PartnerOf(character);
    auto sideOf = [](std::uint8_t row) { return IsKnight(row) ? kKnightX : kPartnerX; };
    if (useAffinity && member != 0) {
        // One value serves both faces: an enemy pair with affinities 3 and 3 has 9 + 51 = 60, so
        // both use "a".
        const char* suffix = AffinityFaceSuffix(PairAffinity(character, member));
        Place(*pair, FaceOf(character, suffix), sideOf(character));
        Place(*pair, FaceOf(member, suffix), sideOf(member));
        return pair;
    }
    // The side follows the row's own kind; the other member, or the empty face, then goes
    // opposite.
    const int side = sideOf(character);
    Place(*pair, FaceOf(character, nullptr), side);
    if (member != 0)
        Place(*pair, FaceOf(member, nullptr), side == kKnightX ? kPartnerX : kKnightX);
    else if (side == kKnightX)
        Place(*pair, Loaded("data\\kaon02.bmp"), kPartnerX);
    else
        Place(*pair, Loaded("data\\kaon01.bmp"), kKnightX);
    return pair;
}
