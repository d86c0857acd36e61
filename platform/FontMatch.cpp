/*
 * Turns a CP932 face name into a font file by asking fontconfig for the closest match. The name is
 * converted to UTF-8 and looked up in a small table; a name not found there is passed on as the
 * family itself. The answer also tells whether bold has to be imitated.
 */
#include "platform/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include "platform/Encoding.h"

namespace plat {
namespace {

// The faces of the game and their stand-ins, by UTF-8 name.
struct FaceMapping {
    const char* windowsName;
    const char* family;
    const char* generic;  // what fontconfig falls back to when the family is missing
};

constexpr FaceMapping kFaces[] = {
    {"ＭＳ ゴシック", "IPAGothic", "monospace"},
    {"ＭＳ 明朝", "IPAMincho", "serif"},
    {"ＭＳ Ｐゴシック", "IPAPGothic", "sans-serif"},
    {"ＭＳ Ｐ明朝", "IPAPMincho", "serif"},
};

const FaceMapping* FindFace(const std::string& utf8Name) {
    for (const FaceMapping& f : kFaces) {
        if (utf8Name == f.windowsName) return &f;
    }
    return nullptr;
}

}  // namespace

std::string FontFamilyFor(std::string_view faceNameCp932) {
    const std::string utf8 = Cp932ToUtf8(faceNameCp932);
    if (const FaceMapping* f = FindFace(utf8)) return f->family;
    return utf8;
}

std::optional<FontFileMatch> MatchFontFile(std::string_view faceNameCp932, bool bold) {
    const std::string utf8 = Cp932ToUtf8(faceNameCp932);
    const FaceMapping* known = FindFace(utf8);
    const std::string family = known ? known->family : utf8;

    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    // Families count in the order they are added, so the generic one must follow the preferred
    // one.
    if (known) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(known->generic));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before matching: the first applies the configured
    // rules, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<FontFileMatch> out;
    FcChar8* file = nullptr;
    // The string belongs to the match pattern, so it is copied into the result before the pattern
    // is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FontFileMatch m;
        m.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) m.index = index;
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        // Bold with a match of regular weight gives true. A match of bold weight gives false,
        // unless fontconfig itself asks for emboldening.
        m.embolden = bold && (embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD);
        out = std::move(m);
    }
    FcPatternDestroy(match);
    return out;
}

void ReleaseFontMatching() { FcFini(); }

}  // namespace plat
