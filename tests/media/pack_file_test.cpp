/*
 * Checks that CPackFile delivers the right bytes for a name, whether they lie loose, in a bundle,
 * LZSS-packed or as an entry of a pack. The tests lay small files in a hard-disk and a disc folder
 * with the writer tools, open them by name and compare what comes back. The lookup tries loose
 * files in both folders first and then the bundle indexes, where the first index that opens
 * settles the search. Once open, a file is bounded by its own entry or pack. Many cases spoil one
 * stored field and expect a refused open or a short read instead of wrong bytes.
 */
#include "media/PackFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "media/PackFileFormat.h"
#include "media/PackFileNames.h"
#include "tests/support/InstallFolders.h"
#include "tools/BundleWriter.h"
#include "tools/LzssEncoder.h"
#include "tools/PackWriter.h"

namespace {

using testsupport::InstallFolders;
using tools::Bytes;

// A literal passed here ends at its first NUL, because the string_view takes its length from the C
// string: B("\x10\x00") is one byte, not two.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Data that compresses like the game's files, long enough to cross the read-ahead buffer.
Bytes GameLike(std::size_t n, unsigned seed = 5) {
    // The fixed seed repeats the same data from run to run, and different seeds keep two files or
    // entries from being mistaken for each other.
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        if (rng() % 2) {
            // Runs of 3 to 32 equal bytes, drawn from only three values, give the encoder plenty
            // of matches; the 12 random bytes of the other branch leave it mostly literals. Mixing
            // them exercises both kinds of LZSS code.
            b.insert(b.end(), 3 + rng() % 30, static_cast<std::uint8_t>(rng() % 3));
        } else {
            for (int i = 0; i < 12; ++i) b.push_back(static_cast<std::uint8_t>(rng()));
        }
    }
    // The last piece can overshoot, so the data is cut to exactly n bytes.
    b.resize(n);
    return b;
}

// Reads the whole file in pieces of `piece` bytes until a read gives 0.
Bytes ReadAll(CPackFile& f, std::size_t piece = 4096, std::size_t limit = 1 << 24) {
    Bytes out, buf(piece);
    // The limit ends the loop even if a broken Read never gives 0. It is tested before a read, so
    // the result can pass it by less than one piece.
    while (out.size() < limit) {
        const unsigned n = f.Read(buf.data(), static_cast<unsigned>(piece));
        if (n == 0) break;
        EXPECT_LE(n, piece);
        out.insert(out.end(), buf.begin(), buf.begin() + n);
    }
    return out;
}

// The content a name opens to, or nullopt when it does not open.
std::optional<std::string> OpenAndRead(std::string_view name) {
    CPackFile f;
    // nullopt keeps a name that does not open apart from an empty file, which gives an empty
    // string.
    if (!f.Open(name)) return std::nullopt;
    const Bytes b = ReadAll(f);
    return std::string(b.begin(), b.end());
}

void PutBundle(const InstallFolders& inst, InstallFolders::Folder where, const std::string& folder,
               const std::vector<tools::BundleEntry>& entries) {
    // Writes a pair of files named after the folder: for "data" these are data.idx with the
    // records and data.bnd with the contents. Tests below replace or remove one of the two to make
    // them disagree.
    tools::WriteBundle(inst.Path(where), folder, entries);
}

class PackFileTest : public ::testing::Test {
protected:
    InstallFolders inst;
};

// ---- lookup order ------------------------------------------------------------------------------

TEST_F(PackFileTest, LookupOrderOverLooseFilesAndBundles) {
    using F = InstallFolders;
    // A row lays up to four copies of one name, and their contents tell which copy was opened.
    // hddIndex has three values because an index without the name acts differently from no index:
    // the first ends the search, the second lets it go on to the disc's bundle.
    const struct {
        const char* what;
        bool hddLoose, cdLoose;
        int hddIndex;  // 0 none, 1 with the name, 2 without it
        bool cdIndexHasIt;
        const char* expected;  // nullptr: not found
    } cases[] = {
        {"everything present: loose on the hard disk wins", true, true, 1, true, "hdd loose"},
        {"loose on the disc beats both bundles", false, true, 1, true, "cd loose"},
        {"only bundles: the hard disk's", false, false, 1, true, "hdd bundle"},
        {"only the disc's bundle", false, false, 0, true, "cd bundle"},
        {"the disc's bundle has it but the hard disk's index does not", false, false, 2, true, nullptr},
        {"nothing anywhere", false, false, 0, false, nullptr},
        {"hard-disk index without it and no disc bundle", false, false, 2, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each row keep files of an earlier row from answering the lookup.
        InstallFolders fresh;
        if (c.hddLoose) fresh.Put(F::hdd, "data/map01.atr", "hdd loose");
        if (c.cdLoose) fresh.Put(F::cd, "data/map01.atr", "cd loose");
        // other.txt takes byte 0 of the data file, so map01.atr starts at offset 1; a reader that
        // ignored the record's offset would return the wrong bytes.
        if (c.hddIndex == 1) PutBundle(fresh, F::hdd, "data", {{"other.txt", B("x")}, {"map01.atr", B("hdd bundle")}});
        if (c.hddIndex == 2) PutBundle(fresh, F::hdd, "data", {{"other.txt", B("x")}});
        if (c.cdIndexHasIt) PutBundle(fresh, F::cd, "data", {{"map01.atr", B("cd bundle")}});
        const auto got = OpenAndRead("data\\map01.atr");
        if (c.expected) {
            EXPECT_EQ(got, std::optional<std::string>(c.expected));
        } else {
            EXPECT_EQ(got, std::nullopt);
        }
    }
}

// Every place the lookup tried, as "<kind><present><folder>" words: kind L loose, I bundle index,
// D bundle data; + there, - not; H the hard-disk folder, C the disc folder.
std::string PlacesTried(const DataFileSearch& search) {
    std::string out;
    for (const DataFileSearch::Place& p : search.places) {
        if (!out.empty()) out += ' ';
        out += p.kind == DataFileSearch::Place::Kind::loose         ? 'L'
               : p.kind == DataFileSearch::Place::Kind::bundleIndex ? 'I'
                                                                    : 'D';
        out += p.present ? '+' : '-';
        // No expected string holds a '?', so a place with an unknown setting makes the comparison
        // fail.
        out += p.setting == "HDD_INSTALL_PATH" ? 'H' : p.setting == "CD_INSTALL_PATH" ? 'C' : '?';
    }
    return out;
}

TEST_F(PackFileTest, SearchTellsEveryPlaceTriedAndWhatItCameTo) {
    using F = InstallFolders;
    using O = DataFileSearch::Outcome;
    // Built before the table because one row's lambda holds it by reference and runs only later,
    // in the loop.
    const Bytes lzss = tools::LzssEncodeFile(B("packed map"));
    // The places string fixes the order and the stopping point of the search. "L-H L-C I+H D+H"
    // reads: no loose file in either folder, then the hard disk's index opened and so did its data
    // file. The disc's index does not appear, since an index that opens ends the search for one.
    const struct {
        const char* what;
        const char* name;
        std::function<void(const InstallFolders&)> lay;
        O outcome;
        const char* places;
        const char* foundAt;  // below the install root; "" for none
        bool inBundle;
    } cases[] = {
        {"loose on the hard disk", "data\\map01.atr", [](const F& i) { i.Put(F::hdd, "data/map01.atr", "x"); },
         O::found, "L+H", "hdd/data/map01.atr", false},
        {"loose on the disc", "data\\map01.atr", [](const F& i) { i.Put(F::cd, "data/map01.atr", "x"); }, O::found,
         "L-H L+C", "cd/data/map01.atr", false},
        {"in the hard disk's bundle", "data\\map01.atr",
         [](const F& i) {
             PutBundle(i, F::hdd, "data", {{"map01.atr", B("x")}});
         },
         O::found, "L-H L-C I+H D+H", "hdd/data.bnd", true},
        {"nowhere", "data\\map01.atr", [](const F&) {}, O::missing, "L-H L-C I-H I-C", "", false},
        {"not in the hard disk's index; the disc's is not asked", "data\\map01.atr",
         [](const F& i) {
             PutBundle(i, F::hdd, "data", {{"other.atr", B("x")}});
             PutBundle(i, F::cd, "data", {{"map01.atr", B("x")}});
         },
         O::missing, "L-H L-C I+H", "", false},
        {"named by the index, its data file gone", "data\\map01.atr",
         [](const F& i) {
             PutBundle(i, F::cd, "data", {{"map01.atr", B("x")}});
             // Only the data file goes; the index stays and still names map01.atr. The outcome is
             // missing, not damaged, because there is no data file to find fault with.
             i.Remove(F::cd, "data.bnd");
         },
         O::missing, "L-H L-C I-H I+C D-C", "", false},
        {"a loose compressed file cut inside its header", "data\\map01.sld",
         [](const F& i) { i.Put(F::cd, "data/map01.sld", "\x10\x00"); }, O::damaged, "L-H L+C", "cd/data/map01.sld",
         false},
        {"a compressed file in the bundle", "data\\map01.sld",
         [&](const F& i) {
             PutBundle(i, F::hdd, "data", {{"map01.sld", lzss}});
         },
         O::found, "L-H L-C I+H D+H", "hdd/data.bnd", true},
        {"a bundle entry running past its data file", "data\\map01.atr",
         [](const F& i) {
             PutBundle(i, F::hdd, "data", {{"map01.atr", B("0123")}});
             // The index still records four bytes for the entry while the data file now holds two.
             // The file is there, so the search reports where it is and calls it damaged.
             i.Put(F::hdd, "data.bnd", "01");
         },
         O::damaged, "L-H L-C I+H D+H", "hdd/data.bnd", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallFolders fresh;
        c.lay(fresh);
        DataFileSearch search;
        // Two objects open the same name, one with a search record and one without, to show that
        // asking for the record does not change the answer.
        CPackFile traced, plain;
        EXPECT_EQ(traced.Open(c.name, &search), c.outcome == O::found ? 1 : 0);
        EXPECT_EQ(plain.Open(c.name), c.outcome == O::found ? 1 : 0) << "the plain lookup answers the same";
        EXPECT_EQ(search.outcome, c.outcome);
        EXPECT_EQ(PlacesTried(search), c.places);
        EXPECT_EQ(search.foundAt, *c.foundAt ? fresh.Root() / c.foundAt : std::filesystem::path());
        EXPECT_EQ(search.inBundle, c.inBundle);
        // The damage text is filled for the damaged outcome and stays empty for found and missing.
        EXPECT_EQ(search.damage.empty(), c.outcome != O::damaged) << search.damage;
        for (const DataFileSearch::Place& p : search.places) {
            // Each place names the folder as its setting stores it, and the file below it.
            const auto folder = p.setting == "HDD_INSTALL_PATH" ? fresh.Path(F::hdd) : fresh.Path(F::cd);
            EXPECT_EQ(p.folder, folder.string() + "/");
            EXPECT_EQ(p.path.string().rfind(folder.string() + "/", 0), 0u) << p.path;
        }
    }
    // A name the lookup refuses is tried nowhere.
    DataFileSearch search;
    // A leftover place is put in first: the final check for an empty list then proves that Open
    // clears an old record even when it refuses the name at once.
    search.places.push_back({});
    CPackFile f;
    EXPECT_EQ(f.Open("../outside.txt", &search), 0);
    EXPECT_EQ(search.outcome, O::missing);
    EXPECT_TRUE(search.places.empty());
}

TEST_F(PackFileTest, BundleRules) {
    PutBundle(inst, InstallFolders::hdd, "data",
              {{"twice.txt", B("first")}, {"twice.txt", B("second")}, {"DefData.dat", B("in bundle")}});
    EXPECT_EQ(OpenAndRead("data\\twice.txt"), "first") << "the first record of a name wins";
    EXPECT_EQ(OpenAndRead("DefData.dat"), std::nullopt) << "a name without a folder has no bundle";
    inst.Put(InstallFolders::hdd, "DefData.dat", "loose");
    EXPECT_EQ(OpenAndRead("DefData.dat"), "loose");

    // "data\sub" has the bundle "data\sub.idx"; an extension of the folder itself is dropped.
    PutBundle(inst, InstallFolders::hdd, "data\\sub", {{"deep.txt", B("nested")}});
    EXPECT_EQ(OpenAndRead("data\\sub\\deep.txt"), "nested");
    EXPECT_EQ(OpenAndRead("data\\sub.d\\deep.txt"), "nested");

    // The data file comes from the folder whose index opened, never from the other one.
    tools::WriteBundle(inst.Path(InstallFolders::cd), "wave", {{"a.wav", B("cd data")}});
    tools::WriteBundle(inst.Path(InstallFolders::hdd), "wave", {{"a.wav", B("hdd data")}});
    // The disc's pair is complete and holds a.wav, but the hard disk's index is the one that
    // opens. Falling back to the other data file would apply its offsets to contents they do not
    // describe.
    inst.Remove(InstallFolders::hdd, "wave.bnd");
    EXPECT_EQ(OpenAndRead("wave\\a.wav"), std::nullopt);
}

TEST_F(PackFileTest, NamesInMixedCaseAndEitherSeparator) {
    // The folder is written as Data here and as DATA for the pack below, while the names asked for
    // use other spellings again. On a file system that tells case apart, these are different
    // folders, so the lookup has to match names itself.
    inst.Put(InstallFolders::hdd, "Data/Kao001.BMP", "loose face");
    PutBundle(inst, InstallFolders::hdd, "Data",
              {{"MAP01.ATR", B("bundled map")}, {"Lines.SLD", tools::LzssEncodeFile(B("line\n"))}});
    tools::WriteFileBytes(inst.Path(InstallFolders::hdd) / "DATA" / "Anim.PCK",
                          tools::BuildPack({B("e0"), B("e1")}, true));
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"data\\kao001.bmp", "loose face"}, {"DATA/KAO001.bmp", "loose face"}, {".\\data\\Kao001.Bmp", "loose face"},
        {"data\\map01.atr", "bundled map"}, {"dAtA/Map01.Atr", "bundled map"}, {"data\\lines.sld", "line\n"},
        {"DATA\\LINES.SLD", "line\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenAndRead(c.name), std::optional<std::string>(c.expected)) << c.name;

    CPackFile pack;
    unsigned size = 0;
    // The arguments after the name are the entry index, counted from 0, and whether entries are
    // compressed. The size that comes back is the unpacked one, 2 for "e1".
    ASSERT_TRUE(pack.OpenPackEntry("data\\anim.pck", 1, 1, &size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(ReadAll(pack), B("e1"));
}

TEST_F(PackFileTest, RefusesNamesThatLeaveTheInstallFolder) {
    inst.Put(InstallFolders::hdd, "data/ok.txt", "fine");
    // The file lies one level above the hard-disk folder, exactly where "..\secret.txt" and
    // "data\..\..\secret.txt" lead. Since it exists, a failed open there shows a refusal and not
    // just a missing file.
    tools::WriteFileBytes(inst.Root() / "secret.txt", B("outside"));
    const std::string absolute = (inst.Root() / "secret.txt").string();
    // The last name needs its explicit length of 16 to keep the bytes after the NUL. Its part
    // before the NUL is a file that exists, so a lookup that stopped there would open ok.txt and
    // fail this test.
    for (const std::string& name :
         {std::string("..\\secret.txt"), std::string("data\\..\\..\\secret.txt"), std::string("../secret.txt"),
          absolute, std::string("\\secret.txt"), std::string(), std::string("data\\ok.txt\0..\\x", 16)}) {
        EXPECT_EQ(OpenAndRead(name), std::nullopt) << name;
    }
    // A "." part stays inside the folder and is simply passed over, unlike "..".
    EXPECT_EQ(OpenAndRead("data\\.\\ok.txt"), "fine");
    EXPECT_EQ(OpenAndRead("data"), std::nullopt) << "a folder is not a file";
}

// ---- bundle index records ----------------------------------------------------------------------

TEST(PackFileNamesTest, MatchesLettersInEitherCaseButCp932CharactersExactly) {
    // In CP932 a lead byte such as 0x83 claims the byte after it. Folding case byte by byte would
    // turn 0x41 and 0x61 into the same letter and make two different characters equal, so the
    // comparison has to step over such pairs whole.
    const struct {
        std::string_view a, b;
        bool same;
    } cases[] = {
        {"map01.atr", "MAP01.ATR", true},
        {"Kao001.bmp", "kao001.BMP", true},
        {"\x83\x41.bmp", "\x83\x41.BMP", true},   // ア.bmp
        {"\x83\x41.bmp", "\x83\x61.bmp", false},  // the trail byte 0x41 is not the letter A
        {"\x95\x5C.txt", "\x95\x5C.TXT", true},   // 表 has 0x5C as its trail byte
        {"a.txt", "a.txt ", false},
        {"", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(packnames::SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(PackFileNamesTest, IndexRecordsAreBoundedByTheirNameField) {
    // A record is 24 bytes: a 16-byte name field, the size at 16 and the offset at 20, both
    // little-endian. The index is 82 bytes long, and its third full record, at 48, stays all zero.
    Bytes index(3 * 24 + 10, 0);                        // three records and a partial one
    std::memcpy(index.data(), "ABCDEFGHIJKLMNOP", 16);  // no NUL
    // The first byte of this size is 0x05 and directly follows the unterminated name. A reader
    // that ran past the field would see the 17-byte name that is looked up, and must not find,
    // further down.
    le::Put32(index.data() + 16, 5);
    std::memcpy(index.data() + 24, "b.txt", 5);
    le::Put32(index.data() + 24 + 16, 7);
    le::Put32(index.data() + 24 + 20, 100);
    std::memcpy(index.data() + 72, "c.txt", 5);  // partial record: ignored

    // The name is asked for in the other case, and the number that comes back counts records from
    // 0, so the second one is 1.
    const auto b = packnames::FindBundleRecord(index, "B.TXT");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->number, 1u);
    EXPECT_EQ(b->size, 7u);
    EXPECT_EQ(b->offset, 100u);
    // The 16 bytes without NUL are the whole name; nothing after the field belongs to it.
    EXPECT_TRUE(packnames::FindBundleRecord(index, "abcdefghijklmnop"));
    EXPECT_FALSE(packnames::FindBundleRecord(index, std::string("ABCDEFGHIJKLMNOP\x05", 17)));
    EXPECT_FALSE(packnames::FindBundleRecord(index, "c.txt"));
    // 23 bytes are one short of a record, so there is nothing to compare, although the name field
    // alone would fit.
    EXPECT_FALSE(packnames::FindBundleRecord(Bytes(23, 'a'), "a"));
}

TEST_F(PackFileTest, IndexPointingPastItsDataFileFails) {
    PutBundle(inst, InstallFolders::hdd, "data", {{"a.txt", B("0123456789")}, {"b.txt", B("abc")}});
    // Built from the same entries as the bundle on disk, so the index matches the data file until
    // a field is changed below.
    Bytes index = tools::BuildBundle({{"a.txt", B("0123456789")}, {"b.txt", B("abc")}}).index;
    // 24 + 16 is the size field of the second record. The entry would end at 10 + 4 = 14, one byte
    // past the end, which is the smallest overrun there can be.
    le::Put32(index.data() + 24 + 16, 4);  // b.txt: 4 bytes at 10 in a 13-byte file
    inst.Put(InstallFolders::hdd, "data.idx", index);
    EXPECT_EQ(OpenAndRead("data\\b.txt"), std::nullopt);
    le::Put32(index.data() + 24 + 16, 3);
    le::Put32(index.data() + 24 + 20, 0xFFFFFFF0u);  // offset + size wraps 32 bits
    inst.Put(InstallFolders::hdd, "data.idx", index);
    EXPECT_EQ(OpenAndRead("data\\b.txt"), std::nullopt);
    // A bad record spoils only its own entry; its neighbour in the same bundle still opens.
    EXPECT_EQ(OpenAndRead("data\\a.txt"), "0123456789");
}

// ---- positions, lengths and reads --------------------------------------------------------------

TEST_F(PackFileTest, BundleEntryLooksLikeALooseFile) {
    // The entry starts at byte 1000 of the data file and has a neighbour on both sides. Positions
    // that forgot the base, or reads that missed the end, would show up as 0xAA bytes or as
    // "NEXT".
    PutBundle(inst, InstallFolders::hdd, "data",
              {{"pad.bin", Bytes(1000, 0xAA)}, {"entry.bin", B("0123456789ABCDEFGHIJ")}, {"next.bin", B("NEXT")}});
    inst.Put(InstallFolders::hdd, "data/loose.bin", "0123456789ABCDEFGHIJ");
    for (const char* name : {"data\\entry.bin", "data\\loose.bin"}) {
        SCOPED_TRACE(name);
        CPackFile f;
        ASSERT_TRUE(f.Open(name));
        EXPECT_EQ(f.GetLength(), 20u);
        EXPECT_EQ(f.GetPosition(), 0u);
        // Seek returns the new position counted from the start of the entry, so seeking to the end
        // gives its length.
        EXPECT_EQ(f.Seek(0, CPackFile::end), 20);
        EXPECT_EQ(f.Seek(10, CPackFile::begin), 10);
        EXPECT_EQ(f.GetPosition(), 10u);
        char buf[64] = {};
        EXPECT_EQ(f.Read(buf, 5), 5u);
        EXPECT_EQ(std::string(buf, 5), "ABCDE");
        // The read of 5 bytes from 10 left the position at 15, and three back is 12. From there 20
        // - 12 = 8 bytes remain, whatever the buffer could hold.
        EXPECT_EQ(f.Seek(-3, CPackFile::current), 12);
        // A read stops at the end of the entry, never in the next one.
        EXPECT_EQ(f.Read(buf, sizeof(buf)), 8u);
        EXPECT_EQ(std::string(buf, 8), "CDEFGHIJ");
        EXPECT_EQ(f.Read(buf, sizeof(buf)), 0u);
        // Before the start there is nothing; past the end reads give 0.
        EXPECT_EQ(f.Seek(-1, CPackFile::begin), -1);
        // The refused seek leaves the position where the last read ended, at 20.
        EXPECT_EQ(f.GetPosition(), 20u);
        // A position past the end is accepted, 20 + 5 = 25, and is not pulled back to the length.
        EXPECT_EQ(f.Seek(5, CPackFile::end), 25);
        EXPECT_EQ(f.Read(buf, sizeof(buf)), 0u);
    }
}

TEST_F(PackFileTest, LzssFileReportsUnpackedLengthAndStoredPosition) {
    const Bytes data = GameLike(70000);
    const Bytes file = tools::LzssEncodeFile(data);
    PutBundle(inst, InstallFolders::hdd, "data", {{"pad.bin", Bytes(333, 1)}, {"pic.sld", file}});
    inst.Put(InstallFolders::hdd, "data/loose.sld", file);
    for (const char* name : {"data\\pic.sld", "data\\loose.sld"}) {
        SCOPED_TRACE(name);
        CPackFile f;
        ASSERT_TRUE(f.Open(name));
        // The two numbers use different scales: GetLength counts unpacked bytes, GetPosition
        // counts stored bytes of the entry. They cannot be subtracted to learn how much is left to
        // read.
        EXPECT_EQ(f.GetLength(), data.size());
        EXPECT_EQ(f.GetPosition(), 4u) << "the unpacked size has been read";
        Bytes first(100);
        ASSERT_EQ(f.Read(first.data(), 100), 100u);
        // A seek here returns the current stored position and changes nothing. The rest of the
        // data is then read and joined to the first 100 bytes; had the seek rewound the file,
        // those bytes would appear twice.
        EXPECT_EQ(f.Seek(0, CPackFile::begin), static_cast<long>(f.GetPosition())) << "LZSS files do not seek";
        const Bytes rest = ReadAll(f);
        first.insert(first.end(), rest.begin(), rest.end());
        EXPECT_EQ(first, data);
        EXPECT_EQ(f.GetPosition(), file.size()) << "all stored bytes used";
    }
}

TEST_F(PackFileTest, LzssReadsInAnyPieceSizeGiveTheSameBytes) {
    const Bytes data = GameLike(100000, 9);
    inst.Put(InstallFolders::hdd, "data/x.sld", tools::LzssEncodeFile(data));
    // The sizes run from single bytes to the whole file in one call. With small pieces a read
    // often stops in the middle of a match, and the decoder has to carry the remainder over to the
    // next call.
    for (std::size_t piece : {1u, 7u, 4096u, 100000u}) {
        CPackFile f;
        ASSERT_TRUE(f.Open("data\\x.sld"));
        EXPECT_EQ(ReadAll(f, piece), data) << "piece " << piece;
    }
}

TEST_F(PackFileTest, DamagedLzssFilesReportFailureNotGarbage) {
    const Bytes data = GameLike(5000, 3);
    const Bytes file = tools::LzssEncodeFile(data);
    const Bytes cut(file.begin(), file.begin() + static_cast<long>(file.size() / 2));
    inst.Put(InstallFolders::hdd, "data/cut.sld", cut);

    CPackFile f;
    ASSERT_TRUE(f.Open("data\\cut.sld"));
    // Larger than the data and filled with 0xEE, so that the byte after the last delivered one
    // shows whether Read wrote beyond the count it returned.
    Bytes buf(data.size() + 100, 0xEE);
    const unsigned n = f.Read(buf.data(), static_cast<unsigned>(buf.size()));
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, data.size()) << "a cut stream delivers fewer bytes than its unpacked size";
    EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + n, data.begin()));
    EXPECT_EQ(buf[n], 0xEE);
    EXPECT_EQ(f.Read(buf.data(), 10), 0u);

    // Sizes the stored bytes cannot hold, and headers that are cut off, do not open.
    Bytes huge = file;
    // The first four bytes of an LZSS file hold its unpacked size.
    le::Put32(huge.data(), 0xFFFFFFFFu);
    inst.Put(InstallFolders::hdd, "data/huge.sld", huge);
    inst.Put(InstallFolders::hdd, "data/short.sld", "\x10\x00");
    EXPECT_EQ(OpenAndRead("data\\huge.sld"), std::nullopt);
    EXPECT_EQ(OpenAndRead("data\\short.sld"), std::nullopt);
    // A damaged loose file is not replaced by a bundle entry of the same name.
    PutBundle(inst, InstallFolders::hdd, "data", {{"short.sld", file}});
    EXPECT_EQ(OpenAndRead("data\\short.sld"), std::nullopt);
    // A bundled LZSS entry ends with its record, even when its size says more.
    Bytes bigSize = tools::LzssEncodeFile(B("abcdefgh"));
    // The header now promises 12 bytes where 8 are stored, and b.bin follows right behind in the
    // data file. Decoding on to reach 12 would use the neighbour's bytes, so the read has to stop
    // after "abcdefgh".
    le::Put32(bigSize.data(), 12);
    PutBundle(inst, InstallFolders::hdd, "initdata", {{"a.sld", bigSize}, {"b.bin", B("XYZXYZXYZ")}});
    EXPECT_EQ(OpenAndRead("initdata\\a.sld"), "abcdefgh");
}

TEST_F(PackFileTest, TwoObjectsDecodeAtTheSameTime) {
    // Different contents make a decoder state shared between the two objects show up as wrong
    // bytes in one of them.
    const Bytes a = GameLike(20000, 1), b = GameLike(20000, 2);
    inst.Put(InstallFolders::hdd, "data/a.sld", tools::LzssEncodeFile(a));
    inst.Put(InstallFolders::hdd, "data/b.sld", tools::LzssEncodeFile(b));
    CPackFile fa, fb;
    ASSERT_TRUE(fa.Open("data\\a.sld"));
    ASSERT_TRUE(fb.Open("data\\b.sld"));
    Bytes ra, rb;
    std::uint8_t buf[333];
    for (;;) {
        const unsigned na = fa.Read(buf, sizeof(buf));
        ra.insert(ra.end(), buf, buf + na);
        // The unequal read sizes keep the files out of step: the first is done after 61 reads of
        // 333 bytes, the second needs 181 of 111. Until then the finished file must keep giving 0,
        // which is why the loop waits for both.
        const unsigned nb = fb.Read(buf, 111);
        rb.insert(rb.end(), buf, buf + nb);
        if (na == 0 && nb == 0) break;
    }
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rb, b);
}

// ---- packs -------------------------------------------------------------------------------------

// Small unpacked sizes put the table reads of later entries just past an earlier entry's
// unpacked size: the table must be read within the pack, not within that size.
TEST_F(PackFileTest, CompressedPackVisitsEveryEntryInTurn) {
    const std::vector<Bytes> entries = {GameLike(10, 1), GameLike(15, 2),    GameLike(200, 3), GameLike(3, 4),
                                        GameLike(21, 5), GameLike(40000, 6), Bytes()};
    inst.Put(InstallFolders::hdd, "data/anim.pck", tools::BuildPack(entries, true));
    CPackFile f;
    unsigned size = 0;
    // One object visits the whole pack: OpenPackEntry opens the file with the first entry, and
    // SeekPackEntry moves on within it without the name. Both report the entry's unpacked size.
    ASSERT_TRUE(f.OpenPackEntry("data\\anim.pck", 0, 1, &size));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        SCOPED_TRACE(k);
        if (k > 0) {
            ASSERT_TRUE(f.SeekPackEntry(static_cast<int>(k), &size));
        }
        EXPECT_EQ(size, entries[k].size());
        EXPECT_EQ(f.GetLength(), entries[k].size());
        EXPECT_EQ(ReadAll(f, 7), entries[k]);
    }
    // And back again, out of order.
    ASSERT_TRUE(f.SeekPackEntry(2, &size));
    EXPECT_EQ(ReadAll(f), entries[2]);
    ASSERT_TRUE(f.SeekPackEntry(-1, &size)) << "a negative index means entry 0";
    EXPECT_EQ(ReadAll(f), entries[0]);
    // Seven entries make a table of 7 * 8 = 56 bytes, so the last valid index is 6. Asking for 7
    // not only fails but closes the file, so the object must be opened again before further use.
    EXPECT_FALSE(f.SeekPackEntry(static_cast<int>(entries.size()), &size)) << "index = H / 8";
    EXPECT_FALSE(f.IsOpen());
}

// A compressed entry's table size may be its stored or its unpacked size (or anything else):
// the entry's LZSS header and the end of the pack bound the read, never that size.
TEST_F(PackFileTest, CompressedEntriesReadWhateverTheirTableSizeSays) {
    // The three entries differ in how well they pack; the last has seventeen different bytes and
    // so no repeats to shorten.
    const std::vector<Bytes> entries = {GameLike(5000, 7), GameLike(300, 8),
                                        Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}};
    const Bytes good = tools::BuildPack(entries, true);
    const struct {
        const char* what;
        int size;  // 0 stored size as written, 1 unpacked size, 2 zero, 3 0xFFFFFFFF
    } cases[] = {{"stored size", 0}, {"unpacked size", 1}, {"zero", 2}, {"all ones", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pack = good;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // A pack starts with the 4-byte length of its table, followed by 8-byte records of
            // offset and size. For entry 1 the size field is at 4 + 8 + 4 = 16.
            std::uint8_t* sizeField = pack.data() + 4 + 8 * k + 4;
            // The stored size is read before the field is overwritten, so row 0 puts back the
            // value that was there.
            const std::uint32_t sizes[] = {le::Get32(sizeField), static_cast<std::uint32_t>(entries[k].size()), 0,
                                           0xFFFFFFFFu};
            le::Put32(sizeField, sizes[c.size]);
        }
        inst.Put(InstallFolders::hdd, "data/anim.pck", pack);
        CPackFile f;
        unsigned size = 0;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            SCOPED_TRACE(k);
            const int opened =
                k == 0 ? f.OpenPackEntry("data\\anim.pck", 0, 1, &size) : f.SeekPackEntry(static_cast<int>(k), &size);
            ASSERT_TRUE(opened);
            // The reported size comes from the entry's own LZSS header, so it is right even where
            // the table says zero or all ones.
            EXPECT_EQ(size, entries[k].size());
            EXPECT_EQ(ReadAll(f, 13), entries[k]);
        }
    }
    // Only an offset outside the pack is refused; a plain entry still has to fit with its size.
    Bytes outside = good;
    // Entry 1 gets an impossible size and entry 2 an offset equal to the pack's length, the first
    // one outside. The same entry 1 then opens as compressed, where the size is ignored, and is
    // refused as plain, where the size is all there is to go by.
    le::Put32(outside.data() + 4 + 8 * 1 + 4, 0xFFFFFFFFu);
    le::Put32(outside.data() + 4 + 8 * 2, static_cast<std::uint32_t>(good.size()));
    inst.Put(InstallFolders::hdd, "data/anim.pck", outside);
    unsigned size = 0;
    EXPECT_TRUE(CPackFile().OpenPackEntry("data\\anim.pck", 1, 1, &size));
    EXPECT_FALSE(CPackFile().OpenPackEntry("data\\anim.pck", 2, 1, &size)) << "an offset past the pack";
    EXPECT_FALSE(CPackFile().OpenPackEntry("data\\anim.pck", 1, 0, &size)) << "a plain entry past the pack";
}

TEST_F(PackFileTest, PlainPackEntriesAndTheirBounds) {
    const std::vector<Bytes> entries = {B("alpha"), B("bravo!"), B("charlie")};
    const Bytes pack = tools::BuildPack(entries, false);
    PutBundle(inst, InstallFolders::hdd, "data", {{"pad.bin", Bytes(77, 0)}, {"scndat.pck", pack}, {"z.bin", B("ZZ")}});
    CPackFile f;
    unsigned size = 0;
    ASSERT_TRUE(f.OpenPackEntry("data\\scndat.pck", 1, 0, &size));
    EXPECT_EQ(size, 6u);
    // The position counts from the start of the pack: 4 bytes of table length, 3 * 8 = 24 of table
    // and the 5 of "alpha" make 33. The 77 bytes of pad.bin before the pack in the bundle are not
    // part of it.
    EXPECT_EQ(f.GetPosition(), 4u + 24u + 5u);
    char buf[6];
    ASSERT_EQ(f.Read(buf, 6), 6u);
    EXPECT_EQ(std::string(buf, 6), "bravo!");
    // A plain entry is not cut at its size: reads go on to the end of the pack, not beyond.
    EXPECT_EQ(ReadAll(f), B("charlie"));
    ASSERT_TRUE(f.SeekPackEntry(0, &size));
    EXPECT_EQ(size, 5u);
    // Reading from entry 0 runs through all three contents and stops before the "ZZ" of the next
    // bundle entry. A caller that wants one plain entry has to read just the number of bytes given
    // in size.
    EXPECT_EQ(ReadAll(f), B("alphabravo!charlie"));
    EXPECT_FALSE(CPackFile().OpenPackEntry("data\\pad.bin", 0, 0, &size)) << "only .pck names";
}

TEST_F(PackFileTest, DamagedPackTablesFailAndClose) {
    const Bytes good = tools::BuildPack({B("one"), B("two")}, false);
    // Copies the good pack and overwrites one 32-bit field, so a row carries a single fault.
    // Position 0 is the table length, 4 + 8 the offset of entry 1 and 4 + 8 + 4 its size.
    const auto with = [&](std::size_t at, std::uint32_t value) {
        Bytes b = good;
        le::Put32(b.data() + at, value);
        return b;
    };
    // The good pack is 4 + 16 + 3 + 3 = 26 bytes long. A table length of 12 covers record 0 and
    // only half of record 1, which would need 16. In the compressed row the entry has two bytes,
    // too few for the four of an LZSS header.
    const struct {
        const char* what;
        Bytes pack;
        int index;
        int compressed;
    } cases[] = {
        {"shorter than its header", B("\x10\x00"), 0, 0},
        {"table longer than the file", with(0, 1000), 1, 0},
        {"table length not covering the record", with(0, 12), 1, 0},
        {"entry size past the file", with(4 + 8 + 4, 100), 1, 0},
        {"entry offset past the file", with(4 + 8, 0x7FFFFFFF), 1, 0},
        {"compressed entry without its size header", tools::BuildPack({B("ab")}, false), 0, 1},
        {"empty table", with(0, 0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inst.Put(InstallFolders::hdd, "data/bad.pck", c.pack);
        CPackFile f;
        unsigned size = 12345;
        EXPECT_FALSE(f.OpenPackEntry("data\\bad.pck", c.index, c.compressed, &size));
        // A failed open leaves the object closed, and a read on it gives 0 instead of bytes from
        // the bad pack.
        EXPECT_FALSE(f.IsOpen());
        char buf[8];
        EXPECT_EQ(f.Read(buf, sizeof(buf)), 0u);
    }
}

}  // namespace
