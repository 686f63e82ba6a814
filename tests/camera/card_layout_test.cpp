/*
 * Builds small folder trees in temporary folders and checks which card layout the probe reports
 * for each and which folders it lists. Many trees fit more than one layout, so the tables also fix
 * which one wins. Movie files are put together from bytes with atom and atom64, which lets the
 * search for the Atomos tag run on exact sizes and broken headers. Expected folders are compared
 * as whole lists, so their order counts as well.
 */
#include "camera/card_layout.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "support/card_fixture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using reelwarden::camera::CardLayout;
using reelwarden::camera::probe_card_layout;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
constexpr auto build = reelwarden::testing::build_card;
using Kind = CardLayout::Kind;

namespace {

// Keeps the order given and does not look at the disk. An empty list gives an empty result, which
// makes the comparison check that nothing is listed.
std::vector<fs::path> under(const fs::path& root, std::initializer_list<const char*> relative) {
    std::vector<fs::path> paths;
    for (const char* r : relative) paths.push_back(root / r);
    return paths;
}

// An atom is a 32-bit size, a type and a payload. The size counts its own eight header bytes, so a
// four-byte payload gives 12. The type must have exactly four characters or the size is wrong.
// Atoms nest by passing one, or several joined, as the payload.
std::string atom(const std::string& type, const std::string& payload) {
    const std::uint32_t size = static_cast<std::uint32_t>(8 + payload.size());
    // The most significant byte goes first: a size of 300 is written as 0, 0, 1, 44. The list of
    // characters keeps the zero bytes.
    std::string bytes = {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                         static_cast<char>(size)};
    return bytes + type + payload;
}

// The long form: a 32-bit size of 1 says that the real size follows the type in eight bytes. The
// header is then 16 bytes, so a payload of 40 gives a size of 56.
std::string atom64(const std::string& type, const std::string& payload) {
    const std::uint64_t size = 16 + payload.size();
    std::string bytes = {0, 0, 0, 1};
    bytes += type;
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(size >> shift));
    return bytes + payload;
}

}  // namespace

TEST(CardLayout, RecognisesEachLayout) {
    struct Case {
        const char* name;
        // These lists live as long as the cases array because they are initialised in its own
        // braces. A Case copied to somewhere that outlives the array would be left with dangling
        // lists.
        std::initializer_list<const char*> entries;
        std::optional<Kind> kind;
        std::initializer_list<const char*> dcim_folders, clip_folders, folders;
    };
    // DCIM folders are expected sorted, although 101MSDCF is given first, while the clip folders
    // come in a fixed order with M4ROOT ahead of AVCHD. GoPro lists only folders with a DCF name
    // and so drops DCIM/misc; a ReelDcim card takes DCIM/X as well but not the hidden .thumbs. A
    // BRAW file at the root counts only with no ordinary folder beside it: CLIPS spoils the match,
    // System Volume Information does not.
    const Case cases[] = {
        {"EOS card", {"DCIM/100CANON/", "MISC/"}, Kind::Dcim, {}, {}, {}},
        {"empty DCIM", {"DCIM/"}, Kind::Dcim, {}, {}, {}},
        {"Sony clips first",
         {"PRIVATE/M4ROOT/CLIP/", "PRIVATE/AVCHD/BDMV/STREAM/", "DCIM/101MSDCF/", "DCIM/100MSDCF/"},
         Kind::Sony,
         {"DCIM/100MSDCF", "DCIM/101MSDCF"},
         {"PRIVATE/M4ROOT/CLIP", "PRIVATE/AVCHD/BDMV/STREAM"},
         {}},
        {"Sony wins over GoPro",
         {"PRIVATE/M4ROOT/CLIP/", "MISC/version.txt", "DCIM/100GOPRO/"},
         Kind::Sony,
         {"DCIM/100GOPRO"},
         {"PRIVATE/M4ROOT/CLIP"},
         {}},
        {"AVF_INFO with a DCF folder", {"AVF_INFO/", "DCIM/100MSDCF/"}, Kind::Sony, {"DCIM/100MSDCF"}, {}, {}},
        {"M4ROOT without clips goes on", {"PRIVATE/M4ROOT/", "DCIM/"}, Kind::Dcim, {}, {}, {}},
        {"GoPro lists every DCF folder",
         {"DCIM/100GOPRO/", "DCIM/101MEDIA/", "DCIM/misc/"},
         Kind::GoPro,
         {},
         {},
         {"DCIM/100GOPRO", "DCIM/101MEDIA"}},
        {"GoPro by version.txt", {"DCIM/", "MISC/version.txt"}, Kind::GoPro, {}, {}, {}},
        {"version.txt needs DCIM", {"MISC/version.txt", "clip.mp4"}, std::nullopt, {}, {}, {}},
        {"lower-case gopro is no DCF name", {"DCIM/100gopro/"}, Kind::Dcim, {}, {}, {}},
        {"proxy folder",
         {"DCIM/100MEDIA/proxy/", "DCIM/101MEDIA/", "DCIM/.thumbs/"},
         Kind::ReelDcim,
         {},
         {},
         {"DCIM/100MEDIA", "DCIM/101MEDIA"}},
        {"MISC/looks", {"DCIM/X/", "MISC/looks/"}, Kind::ReelDcim, {}, {}, {"DCIM/X"}},
        {"F6 recorder", {"F6_SETTINGS/", "DATA/"}, Kind::F6Recorder, {}, {}, {}},
        {"BRAW at the root", {"A001C002.braw", ".DS_Store", "System Volume Information/"}, Kind::Braw, {}, {}, {}},
        {"BRAW beside another folder", {"A001C002.braw", "CLIPS/"}, std::nullopt, {}, {}, {}},
        {"RODE take", {"REC0001.WAV", "REC0001.EGG"}, Kind::Rode, {}, {}, {}},
        {"only JPEGs", {"a.jpg", "b.JPG"}, std::nullopt, {}, {}, {}},
        {"JPEGs and one MP4", {"a.jpg", "b.mp4"}, Kind::RootMedia, {}, {}, {}},
        {"hidden media only", {".a.mp4"}, std::nullopt, {}, {}, {}},
        {"recorder root with bins",
         {"take.wav", ".Trashes/", "$RECYCLE.BIN/", "F6_settings/"},
         Kind::RootMedia,
         {},
         {},
         {}},
        {"nothing at all", {}, std::nullopt, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir card;
        build(card.path(), c.entries);
        const auto layout = probe_card_layout(card.path());
        // Ends the test when only one side has a layout. After the next line both have one, so the
        // dereferences below hold.
        ASSERT_EQ(layout.has_value(), c.kind.has_value());
        if (!layout) continue;
        // Where the file system folds case (Windows), "F6_settings" is the F6 recorder's folder.
        const bool folds_case = c.name == std::string_view("recorder root with bins") &&
                                fs::exists(card / "F6_SETTINGS");
        EXPECT_EQ(layout->kind, folds_case ? Kind::F6Recorder : *c.kind);
        EXPECT_EQ(layout->dcim_folders, under(card.path(), c.dcim_folders));
        EXPECT_EQ(layout->clip_folders, under(card.path(), c.clip_folders));
        EXPECT_EQ(layout->folders, under(card.path(), c.folders));
    }
}

// Had the link been followed, its name 100GOPRO would have made this a GoPro card, as in the table
// above. The target lies outside the card, in a second temporary folder.
TEST(CardLayout, LinkedFoldersAreNotFollowed) {
    TempDir card, elsewhere;
    build(elsewhere.path(), {"100CANON/"});
    build(card.path(), {"DCIM/", "clip.mov"});
    // Some systems refuse to make links, and the test is then skipped with the reason given
    // instead of failing.
    if (const auto refused = reelwarden::testing::make_symlink(elsewhere / "100CANON", card / "DCIM/100GOPRO", true))
        GTEST_SKIP() << *refused;
    const auto layout = probe_card_layout(card.path());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->kind, Kind::Dcim);  // not GoPro: the linked folder counts as absent
}

// Windows' own resolution reads "CARD." as "CARD" and "Day 2 " as "Day 2": the card is read under its own
// name, its folders under theirs, as on Linux.
TEST(CardLayout, NamesEndingInADotOrASpaceAreReadAsTheyAre) {
    struct Case {
        const char* card;
        std::initializer_list<const char*> folders;
        const char* file;  // made in the last folder
        Kind kind;
        std::initializer_list<const char*> listed;
    };
    // "101MEDIA." has nine characters and so is no DCF name, and the GoPro card leaves it out;
    // read without its dot it would be listed. The ReelDcim card lists its folders whatever their
    // names, so there the dot and the space must come back in the paths.
    const Case cases[] = {
        {"CARD.", {"DCIM/100GOPRO", "DCIM/101MEDIA.", "MISC"}, "version.txt", Kind::GoPro, {"DCIM/100GOPRO"}},
        {"Day 2 ",
         {"DCIM/100MEDIA./proxy", "DCIM/101MEDIA ", "DCIM/.thumbs"},
         nullptr,
         Kind::ReelDcim,
         {"DCIM/100MEDIA.", "DCIM/101MEDIA "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        TempDir dir;
        // The card is a folder inside the temporary one, so that the card's root has an awkward
        // name too.
        const fs::path card = dir / c.card;
        for (const char* folder : c.folders) ASSERT_TRUE(reelwarden::platform::create_folders(card / folder));
        if (c.file) {
            ASSERT_TRUE(reelwarden::platform::write_new_file_durably(card / *std::rbegin(c.folders) / c.file, "{}"));
        }
        const auto layout = probe_card_layout(card);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->kind, c.kind);
        EXPECT_EQ(layout->folders, under(card, c.listed));
    }
}

TEST(CardLayout, UnreadableRootIsNoCard) { EXPECT_FALSE(probe_card_layout("/no/such/card")); }

TEST(CardLayout, AtomosTagInTheFirstTwoMovFiles) {
    // The mvhd atom stands before udta so that the search has to step over a neighbour to reach
    // the tag.
    const std::string tagged = atom("ftyp", "qt  ") + atom("moov", atom("mvhd", std::string(100, '\0')) +
                                                                       atom("udta", atom("manu", "Atomos Ninja")));
    const std::string plain = atom("ftyp", "qt  ") + atom("moov", atom("udta", atom("manu", "Camera")));
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> files;
        Kind kind;
    };
    // Only two files are looked into, so a tag in the third leaves the card as plain RootMedia.
    // The second case also shows that the extension may be in upper case.
    const Case cases[] = {
        {"first file tagged", {{"A.mov", tagged}, {"B.mov", plain}}, Kind::Atomos},
        {"second file tagged", {{"A.mov", plain}, {"B.MOV", tagged}}, Kind::Atomos},
        {"only the third tagged", {{"A.mov", plain}, {"B.mov", plain}, {"C.mov", tagged}}, Kind::RootMedia},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir card;
        for (const auto& [name, bytes] : c.files) write_file(card / name, bytes);
        const auto layout = probe_card_layout(card.path());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->kind, c.kind);
    }
}

TEST(CardLayout, AtomosAtomWalk) {
    using reelwarden::camera::is_atomos_mov;
    // The maker's name sits between other characters, so it has to be found anywhere in the
    // payload and not just at its start.
    const std::string tag = atom("manu", "..Atomos..");
    struct Case {
        const char* name;
        std::string bytes;
        bool atomos;
    };
    // A size of 0 means that the atom runs to the end of the file, and a size of 4 is less than
    // its own header and has to end the search. Both are written by hand with an explicit length,
    // since atom() can't make them and a plain literal would stop at its first zero. The large
    // udta payload is 0x40001 bytes, one more than 262,144, and is refused although it holds the
    // tag.
    const Case cases[] = {
        {"in udta", atom("moov", atom("udta", tag)), true},
        {"in meta", atom("moov", atom("udta", "x") + atom("meta", tag)), true},
        {"after a 64-bit mdat", atom64("mdat", std::string(40, 'x')) + atom("moov", atom("udta", tag)), true},
        {"last atom runs to the end", atom("free", "") + std::string("\0\0\0\0moov", 8) + atom("udta", tag), true},
        {"payload too large", atom("moov", atom("udta", std::string(0x40001 - tag.size(), ' ') + tag)), false},
        {"no moov", atom("mdat", tag), false},
        {"size smaller than header", std::string("\0\0\0\4moov", 8) + tag, false},
        {"too short", "abc", false},
        {"tag outside the movie", atom("free", tag) + atom("moov", atom("udta", "none")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "clip.mov", c.bytes);
        EXPECT_EQ(is_atomos_mov(dir / "clip.mov"), c.atomos);
    }
    // A file that can't be opened simply counts as untagged.
    EXPECT_FALSE(is_atomos_mov("/no/such/clip.mov"));
}

TEST(CardLayout, SkippedEntriesAndDcfNames) {
    using reelwarden::camera::is_dcf_folder_name;
    using reelwarden::camera::is_skipped_card_entry;
    struct Skip {
        const char* name;
        bool skipped;
    };
    // Letter case is ignored, but the whole name has to match: "Trash2" is kept although it begins
    // like a skipped name. An empty name is not skipped.
    for (const Skip& c :
         {Skip{".Trashes", true}, Skip{"TRASH", true}, Skip{"FALSE TAKE", true}, Skip{"$recycle.bin", true},
          Skip{"system volume information", true}, Skip{"Trash2", false}, Skip{"", false}, Skip{"DCIM", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_skipped_card_entry(c.name), c.skipped);
    }
    struct Dcf {
        const char* name;
        bool dcf;
    };
    // A DCF name is eight characters long: three digits, then five that may be capitals or an
    // underscore. "10CANON" has a digit too few, "100CANON1" a character too many, and "A00CANON"
    // starts with a letter.
    for (const Dcf& c :
         {Dcf{"100CANON", true}, Dcf{"101MSDCF", true}, Dcf{"100GOPRO", true}, Dcf{"100_PANA", true},
          Dcf{"100canon", false}, Dcf{"10CANON", false}, Dcf{"100CANON1", false}, Dcf{"A00CANON", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_dcf_folder_name(c.name), c.dcf);
    }
}
