// The report's line for a data file, for lookups in install folders of their own, with bundles
// in every state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/StartupReport.h"
#include "media/PackFile.h"
#include "tests/support/InstallFolders.h"
#include "tools/BundleWriter.h"

namespace {

TEST(StartupReportLines, NameEachInstallFolderAndWhatBecameOfEachBundle) {
    using F = testsupport::InstallFolders;
    // Both members are functions of the folders because the paths are known only once a case has
    // its own set; lay runs before the lookup, line after it.
    const struct {
        const char* what;
        std::function<void(const F&)> lay;
        std::function<std::string(const F&)> line;
    } cases[] = {
        {"nothing anywhere", [](const F&) {},
         [](const F& i) {
             const std::string hdd = i.Path(F::hdd).string(), cd = i.Path(F::cd).string();
             return "data file data\\map01.atr is missing: looked in " + hdd + " (HDD_INSTALL_PATH) and " + cd +
                    " (CD_INSTALL_PATH); bundles tried: " + hdd + "/data.idx (not there), " + cd +
                    "/data.idx (not there)";
         }},
        {"the hard disk's index without it",
         [](const F& i) {
             // The folder part of data\map01.atr selects the bundle, and the index lists the bare
             // file name. An index that exists settles the search even without the entry, so the
             // disc's bundle is not tried and the wording turns singular.
             tools::WriteBundle(i.Path(F::hdd), "data", {{"other.atr", tools::Bytes{1}}});
         },
         [](const F& i) {
             const std::string hdd = i.Path(F::hdd).string(), cd = i.Path(F::cd).string();
             return "data file data\\map01.atr is missing: looked in " + hdd + " (HDD_INSTALL_PATH) and " + cd +
                    " (CD_INSTALL_PATH); bundle tried: " + hdd + "/data.idx (does not list it)";
         }},
        {"the disc's index names it, its data file is gone",
         [](const F& i) {
             // The hard disk has no index, so the search goes on to the disc. An index without its
             // data file still counts as missing, not damaged.
             tools::WriteBundle(i.Path(F::cd), "data", {{"map01.atr", tools::Bytes{1}}});
             i.Remove(F::cd, "data.bnd");
         },
         [](const F& i) {
             const std::string hdd = i.Path(F::hdd).string(), cd = i.Path(F::cd).string();
             return "data file data\\map01.atr is missing: looked in " + hdd + " (HDD_INSTALL_PATH) and " + cd +
                    " (CD_INSTALL_PATH); bundles tried: " + hdd + "/data.idx (not there), " + cd +
                    "/data.idx (its data file " + cd + "/data.bnd is not there)";
         }},
        {"an entry running past its bundle",
         [](const F& i) {
             // The index promises 40 bytes while the replaced data file holds 5, so the entry is
             // found but cannot be read whole. That is reported as damage, without the list of
             // folders.
             tools::WriteBundle(i.Path(F::hdd), "data", {{"map01.atr", tools::Bytes(40, 1)}});
             i.Put(F::hdd, "data.bnd", "short");
         },
         [](const F& i) {
             return "data file data\\map01.atr is damaged: its entry in " + i.Path(F::hdd).string() +
                    "/data.bnd: it runs past the end of the bundle's data file";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so no bundle carries over to the next.
        F inst;
        c.lay(inst);
        StartupProblem p;
        p.gameName = "data\\map01.atr";
        CPackFile file;
        // Open records the course of the lookup in p.search, from which the two fields below are
        // filled; all of it must be in place before the line is composed.
        file.Open(p.gameName, &p.search);
        p.damaged = p.search.outcome == DataFileSearch::Outcome::damaged;
        p.why = p.search.damage;
        EXPECT_EQ(DescribeStartupProblem(p), c.line(inst));
    }
}

}  // namespace
