// The pictures of a character: its portrait, and the faces of its pair side by side (the
// knight on the right, the partner on the left), the faces' expressions following the pair's
// affinity when asked.
#pragma once

#include <cstdint>
#include <memory>

class CDib;

// "data\CHARA%02d%s.png" with the suffix of the kind (1 "a" .. 5 "e", any other none); none
// for a row that is neither a knight nor a partner; a missing file gives the picture without
// pixels.
std::unique_ptr<CDib> LoadCharaPicture(std::uint8_t character, int kind);

// The face suffix of a pair's affinity: 0-20 "b", 21-40 none, 41-60 "a", 61 and above "e".
const char* AffinityFaceSuffix(int affinity);

// A 24-bit 200 x 140 picture: the knight's face at x 100 and the partner's at x 0, each member
// found through the pair (PartnerOf); the empty faces "data\kaon01.bmp" (knight side) and
// "data\kaon02.bmp" (partner side) where a member is missing, and both for row 0. With
// useAffinity and a pair, both faces show the expression of the pair's affinity.
std::unique_ptr<CDib> LoadPairFacePicture(std::uint8_t character, bool useAffinity);
