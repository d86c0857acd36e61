/*
 * Turns a picture number into a file path and the path into a CDib that the caller owns. The
 * public loaders choose or format the path and pass it to LoadOrBlank, which replaces a failed
 * load with a picture of fixed size, or to LoadOrEmpty, which returns the CDib whatever Load
 * reported. Among the public loaders only LoadCardPicture can return nullptr.
 */
#include "media/PictureLoaders.h"

#include <cstdio>

namespace {

constexpr std::uint8_t kLastCard = 7;

// The picture of that file, or nullptr when it does not load.
std::unique_ptr<CDib> TryLoad(const char* path) {
    auto dib = std::make_unique<CDib>();
    if (dib->Load(path) == 0) return nullptr;
    return dib;
}

// The picture of that file; when it does not load, a black 8-bit picture of w x h.
std::unique_ptr<CDib> LoadOrBlank(const char* path, int w, int h) {
    if (auto dib = TryLoad(path)) return dib;
    auto blank = std::make_unique<CDib>();
    blank->Create(w, h, 0, 0);
    return blank;
}

// The picture of that file; when it does not load, the picture left without pixels.
std::unique_ptr<CDib> LoadOrEmpty(const char* path) {
    auto dib = std::make_unique<CDib>();
    dib->Load(path);
    return dib;
}

// Number 0 touches no file. The longest path built here, "data\Raise255.bmp", takes 18 bytes with
// its terminator, well within the 40.
std::unique_ptr<CDib> LoadIcon(const char* format, std::uint8_t n) {
    if (n == 0) {
        auto blank = std::make_unique<CDib>();
        blank->Create(32, 32, 0, 0);
        return blank;
    }
    char path[40];
    std::snprintf(path, sizeof path, format, n);
    return LoadOrEmpty(path);
}

}  // namespace

std::unique_ptr<CDib> LoadCardPicture(std::uint8_t n) {
    // Tested before a path is built: 7 gives "data\Card07.bmp", 8 gives nullptr.
    if (n > kLastCard) return nullptr;
    char path[40];
    std::snprintf(path, sizeof path, "data\\Card%02d.bmp", n);
    return LoadOrBlank(path, 128, 328);
}

std::unique_ptr<CDib> LoadRoboPictureA(std::uint8_t n) {
    char path[40];
    std::snprintf(path, sizeof path, "data\\roboa%02d.bmp", n);
    return LoadOrBlank(path, 320, 400);
}

std::unique_ptr<CDib> LoadRoboPictureB(std::uint8_t n) {
    char path[40];
    std::snprintf(path, sizeof path, "data\\robob%02d.bmp", n);
    return LoadOrBlank(path, 156, 220);
}

std::unique_ptr<CDib> LoadArmPicture(std::uint8_t n, bool small) {
    if (n == 0) return LoadOrEmpty(small ? "data\\WBlankS.bmp" : "data\\WBlank.bmp");
    char path[40];
    std::snprintf(path, sizeof path, "data\\Armb%03d%s.bmp", n, small ? "S" : "");
    return small ? LoadOrBlank(path, 100, 32) : LoadOrBlank(path, 168, 48);
}

std::unique_ptr<CDib> LoadMagicPicture(std::uint8_t n) { return LoadIcon("data\\Mag%03d.bmp", n); }

std::unique_ptr<CDib> LoadRaisePicture(std::uint8_t n) { return LoadIcon("data\\Raise%03d.bmp", n); }

std::unique_ptr<CDib> LoadFacePicture(std::uint8_t face, const char* suffix) {
    if (face == 0) return LoadOrEmpty("data\\kaon01.bmp");
    char path[48];
    // "%.8s" takes at most eight bytes of the suffix, so the longest path is 5 + 3 + 3 + 8 + 4 =
    // 23 characters.
    if (suffix)
        std::snprintf(path, sizeof path, "data\\kao%03d%.8s.bmp", face, suffix);
    else
        std::snprintf(path, sizeof path, "data\\Kao%03d.bmp", face);
    return LoadOrEmpty(path);
}
