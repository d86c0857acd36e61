/*
 * Works out which data files the start-up could not use and words the result for the player.
 * FindStartupProblems judges what the window already holds, then tries the title picture and music
 * itself; a failure goes through Examine, which repeats the lookup to record where the game
 * searched. ReportStartupProblems drives the rest: one line per problem to standard error, then a
 * box if the title depends on one of them. Paths pass through Shown before they are compared or
 * printed, so different spellings of one folder count once.
 */
#include "app/StartupReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/MainWindow.h"
#include "media/Dib.h"
#include "media/MessageText.h"
#include "media/Music.h"
#include "media/PackFile.h"
#include "media/SoundSwitches.h"
#include "media/WaveHeader.h"
#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "platform/PathResolve.h"

namespace {

namespace fs = std::filesystem;
using Place = DataFileSearch::Place;

constexpr const char* kTitlePictureName = "data\\Title.bmp";
constexpr int kTitleMusicTrack = 0;

// A path as the player should read it: absolute, without "." and ".." parts.
fs::path Shown(const fs::path& path) {
    // The error_code overload reports failure without throwing; the path is then shown as it was
    // given.
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    absolute = absolute.lexically_normal();
    // A path ending in a separator has an empty file name after normalising. Taking the parent
    // drops the separator, so "/game/data/" and "/game/data" compare equal.
    if (absolute.has_parent_path() && absolute.filename().empty()) absolute = absolute.parent_path();
    return absolute;
}

// Two words give "a and b", three give "a, b and c", and an empty list gives an empty string.
std::string JoinWords(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += i + 1 == words.size() ? " and " : ", ";
        out += words[i];
    }
    return out;
}

// The install folders a lookup went through, each once, with the settings that name it.
struct SearchedFolder {
    // Already in the form Shown gives, which AddFolders relies on when it compares.
    fs::path folder;
    std::vector<std::string> settings;
};

// Adds to what folders already holds, so several lookups can be merged into one list. Folders stay
// in the order they were first met; two settings that name the same folder end up in one entry
// with both names.
void AddFolders(const DataFileSearch& search, std::vector<SearchedFolder>& folders) {
    for (const Place& p : search.places) {
        const fs::path folder = Shown(plat::ToNativeFolder(p.folder));
        auto it =
            std::find_if(folders.begin(), folders.end(), [&](const SearchedFolder& f) { return f.folder == folder; });
        if (it == folders.end()) it = folders.insert(folders.end(), SearchedFolder{folder, {}});
        if (std::find(it->settings.begin(), it->settings.end(), p.setting) == it->settings.end())
            it->settings.push_back(p.setting);
    }
}

std::string DescribeFolder(const SearchedFolder& f) {
    std::vector<std::string> names;
    std::error_code ec;
    // Both sides have gone through Shown, so a relative setting such as "." is recognised as the
    // current folder too.
    if (f.folder == Shown(fs::current_path(ec))) names.push_back("the current folder");
    names.insert(names.end(), f.settings.begin(), f.settings.end());
    return f.folder.string() + " (" + JoinWords(names) + ")";
}

std::string DescribeFolders(const std::vector<SearchedFolder>& folders) {
    std::vector<std::string> parts;
    for (const SearchedFolder& f : folders) parts.push_back(DescribeFolder(f));
    return JoinWords(parts);
}

// The bundle indexes a lookup tried, each once, with what became of it.
std::vector<std::string> DescribeBundles(const DataFileSearch& search) {
    std::vector<std::string> out;
    std::vector<fs::path> seen;
    for (std::size_t i = 0; i < search.places.size(); ++i) {
        const Place& p = search.places[i];
        if (p.kind != Place::Kind::bundleIndex) continue;
        const fs::path index = Shown(p.path);
        if (std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
        seen.push_back(index);
        std::string text = index.string();
        // Relies on the order of places: a bundle's data file directly follows its index when the
        // index led to it. An index followed by anything else, or by nothing, is reported as not
        // listing the file.
        const bool dataTried = i + 1 < search.places.size() && search.places[i + 1].kind == Place::Kind::bundleData;
        if (!p.present)
            text += " (not there)";
        else if (!dataTried)
            text += " (does not list it)";
        else if (!search.places[i + 1].present)
            text += " (its data file " + Shown(search.places[i + 1].path).string() + " is not there)";
        out.push_back(text);
    }
    return out;
}

// The lookup of a file that did not load, and what the lookup says of it.
StartupProblem Examine(std::string gameName, bool titleNeedsIt, const char* whyIfFound) {
    StartupProblem p;
    p.gameName = std::move(gameName);
    p.titleNeedsIt = titleNeedsIt;
    CPackFile file;
    // Uses p.gameName because the parameter has been moved from.
    file.Open(p.gameName, &p.search);
    p.damaged = p.search.outcome != DataFileSearch::Outcome::missing;
    if (p.search.outcome == DataFileSearch::Outcome::damaged)
        p.why = p.search.damage;
    else if (p.damaged)
        p.why = whyIfFound;
    return p;
}

constexpr const char* kNotAPicture = "it is not a picture the game can read";

// A null pointer and a picture without pixels both mean that the load failed.
void CheckPicture(std::vector<StartupProblem>& out, const std::string& name, const CDib* picture, bool titleNeedsIt) {
    if (picture && picture->HasPixels()) return;
    out.push_back(Examine(name, titleNeedsIt, kNotAPicture));
}

bool TitleMusicReads(const std::string& name) {
    CPackFile file;
    if (!file.Open(name)) return false;
    std::vector<std::uint8_t> block(kWaveHeaderBlockBytes);
    // Shrinks the block to the bytes really read, so a short file is judged by its own length and
    // not by the zeros behind it.
    block.resize(file.Read(block.data(), static_cast<unsigned>(block.size())));
    return block.size() >= kWaveHeaderMinBytes && ParseWaveHeader(block).has_value();
}

}  // namespace

// The order of the checks is the order of the lines and of the box entries. The last argument but
// one or the flag in CheckPicture decides whether a problem can raise the box: the reference
// picture, list texture and music cannot.
std::vector<StartupProblem> FindStartupProblems(const MainWindow& window) {
    std::vector<StartupProblem> out;
    for (std::size_t i = 0; i < window.m_buttonPictures.size(); ++i)
        CheckPicture(out, "data\\button" + std::to_string(i) + ".bmp", window.m_buttonPictures[i], true);
    CheckPicture(out, "data\\refer.bmp", window.m_referPicture, false);
    CheckPicture(out, "data\\texa.bmp", window.m_texturePicture, false);
    if (!MessageFileIntact()) {
        out.push_back(Examine(kMessageFileName, true, "it is cut short or damaged: its texts stop before the end"));
        // Loaded from a file that has gone since: still a file that did not read whole.
        if (MessageFileLoaded()) out.back().damaged = true;
    }
    {
        // Loaded just to see whether it can be; the picture is dropped at the end of this block.
        CDib title;
        if (!title.Load(kTitlePictureName)) out.push_back(Examine(kTitlePictureName, true, kNotAPicture));
    }
    const std::string music = MusicTrackPath(kTitleMusicTrack);
    // With music off the test stops at g_bgmOn, so the file is not even opened.
    if (g_bgmOn && !TitleMusicReads(music)) out.push_back(Examine(music, false, "it is not a sound the game can play"));
    return out;
}

std::string DescribeStartupProblem(const StartupProblem& problem) {
    std::string line = "data file " + problem.gameName;
    if (problem.damaged) {
        // Stays empty when the lookup recorded no location, and the line then goes straight from
        // "is damaged: " to the reason. For a bundled file the location is introduced by "its
        // entry in ".
        const std::string where =
            problem.search.foundAt.empty() ? std::string() : Shown(problem.search.foundAt).string();
        line += " is damaged: ";
        if (!where.empty()) line += (problem.search.inBundle ? "its entry in " : "") + where + ": ";
        return line + problem.why;
    }
    // Reached for missing files alone, since the damaged case has returned. The folders and
    // bundles searched take the place of a reason.
    std::vector<SearchedFolder> folders;
    AddFolders(problem.search, folders);
    line += " is missing: looked in " + (folders.empty() ? std::string("no folder") : DescribeFolders(folders));
    const std::vector<std::string> bundles = DescribeBundles(problem.search);
    if (!bundles.empty()) line += bundles.size() == 1 ? "; bundle tried: " : "; bundles tried: ";
    for (std::size_t i = 0; i < bundles.size(); ++i) line += (i ? ", " : "") + bundles[i];
    return line;
}

// Names the problems one by one but pools their folders and bundles, so a place searched for
// several files is mentioned once. Damaged files add their places too.
std::string StartupProblemBoxText(const std::vector<StartupProblem>& problems) {
    std::string text = "The game cannot find or read the data its title needs:\n\n";
    std::vector<SearchedFolder> folders;
    std::vector<std::string> bundles;
    for (const StartupProblem& p : problems) {
        text += p.gameName + (p.damaged ? ": damaged, " + p.why + "\n" : ": missing\n");
        AddFolders(p.search, folders);
        for (const Place& place : p.search.places) {
            const std::string index = Shown(place.path).string();
            if (place.kind == Place::Kind::bundleIndex &&
                std::find(bundles.begin(), bundles.end(), index) == bundles.end())
                bundles.push_back(index);
        }
    }
    if (!folders.empty()) {
        text += "\nThe game looked in " + DescribeFolders(folders);
        if (!bundles.empty()) text += " and in the bundles " + JoinWords(bundles);
        text += ".\n";
    }
    text +=
        "\nThe game reads its data from the current folder: start it in the folder that holds data, wave, bgm and "
        "initdata. The sample set that ./run.sh writes into sample/ shows the layout.";
    return text;
}

std::vector<StartupProblem> ReportStartupProblems(const MainWindow& window) {
    std::vector<StartupProblem> problems = FindStartupProblems(window);
    for (const StartupProblem& p : problems) std::fprintf(stderr, "%s\n", DescribeStartupProblem(p).c_str());
    // Pushes the lines out before the box is raised.
    std::fflush(stderr);
    // One file the title needs is enough to raise the box, which then lists the optional ones as
    // well.
    const bool titleNeedsOne =
        std::any_of(problems.begin(), problems.end(), [](const StartupProblem& p) { return p.titleNeedsIt; });
    if (titleNeedsOne) {
        // The texts are built in UTF-8 and converted to CP932 for the box; the lines on standard
        // error stay UTF-8.
        const std::string text = plat::Utf8ToCp932(StartupProblemBoxText(problems));
        plat::MessageBox(window.Handle(), text.c_str(), plat::Utf8ToCp932(MainWindow::GetTitle()).c_str(),
                         plat::MB_OK | plat::MB_ICONWARNING);
    }
    return problems;
}
