/*
 * Checks how Settings turns into JSON and back, as text through to_json and from_json and as a
 * value tree through to_value and from_value. One fixed document pins the exact output for
 * untouched settings, and a filled object must come back equal by both routes. Two tables then
 * drive the reader: one pairs a document with a check of the result, or with none when it must
 * fail, and the other pairs a bad document with its exact error. The remaining tests cover deep
 * nesting, the folding of legacy keys, and paths whose bytes are not UTF-8. The tests share no
 * changing state, so their order does not matter.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

#include "settings/settings.h"

using namespace reelwarden;
using namespace reelwarden::settings;

namespace {

// The default settings.json, byte for byte.
constexpr std::string_view default_document = R"json(
{
  "ingest": {
    "source_mode": "Disks",
    "last_folder_source": null,
    "dest_primary": null,
    "dest_backup": null,
    "templates": {
      "photos": {
        "structure": "Flatten",
        "into_folder": true,
        "folder": "{year4}/{month0} {monthname}/{project}",
        "rename": false,
        "name": "{year4}{month0}{day0}_{counter}",
        "counter": 1,
        "counter_digits": 3,
        "restart": true,
        "skip_files": "",
        "skip_folders": ""
      },
      "video": {
        "structure": "Flatten",
        "into_folder": true,
        "folder": "{project}/{year4}-{month0}-{day0}/Video",
        "rename": false,
        "name": "{year4}{month0}{day0}_{counter}",
        "counter": 1,
        "counter_digits": 3,
        "restart": true,
        "skip_files": "",
        "skip_folders": ""
      },
      "audio": {
        "structure": "Flatten",
        "into_folder": true,
        "folder": "{project}/{year4}-{month0}-{day0}/Audio",
        "rename": false,
        "name": "{year4}{month0}{day0}_{counter}",
        "counter": 1,
        "counter_digits": 3,
        "restart": true,
        "skip_files": "",
        "skip_folders": ""
      }
    },
    "project": "",
    "incremental": true,
    "verification": "SourceAndDestination",
    "types": {
      "photos": true,
      "video": true,
      "audio": true
    },
    "filter": "Both",
    "locked": "Both",
    "apply_template": false,
    "open_mode": "AfterIngest",
    "open_in_background": false,
    "unmount_after": true,
    "recent_dests": [],
    "presets": {
      "photos": [],
      "video": [],
      "audio": []
    },
    "cloud_account": null,
    "primary_cloud": null
  },
  "metadata_template": {
    "fields": {}
  },
  "favorites": [],
  "cell_rows": [
    "{filename}",
    "{date} {time}",
    "{lens}mm f/{aperture} ISO{iso}"
  ],
  "video_rows": [
    "{filename}",
    "Sc {scene} · Tk {take} · {tc_start}",
    "{res} {fps}p · ISO{iso} · {shutter_angle}"
  ],
  "audio_rows": [
    "{filename}",
    "Sc {scene} · Tk {take} · {tc_start}",
    "{sample_rate} · {bit_depth} · {channels}ch"
  ],
  "recent_values": {},
  "preferences": {
    "startup": "Nothing",
    "on_mount": "Ingest",
    "appearance": "System",
    "cell_lines": 3,
    "delete_to_bin": true,
    "extension_case": "Keep",
    "histogram_rgb": false,
    "thumb_size": null,
    "notify_finished": true,
    "notify_auto_hide": true,
    "suppressed_alerts": [],
    "auto_source": true,
    "source_names": "EOS_DIGITAL;UNTITLED;A*_*;B*_*",
    "volume_double_click": "FileManager",
    "remember_dests": true
  },
  "cache": {
    "location": null,
    "size_mb": 1024,
    "reserve_mb": 100,
    "empty_on_exit": false,
    "expire": true,
    "expire_days": 5,
    "memory_percent": 20,
    "sort_expire": true,
    "sort_expire_days": 1
  },
  "color": {
    "default_profile": "ProPhoto RGB",
    "default_profile_path": null,
    "manage_thumbnails": true,
    "manage_previews": true,
    "embed_in_jpegs": true
  },
  "transfers": {
    "move_same_volume": false,
    "checksums": true,
    "include_logs": true,
    "log_format": "AscMhl",
    "override_verification": false,
    "override_mode": "SourceAndDestination",
    "override_names": ""
  },
  "cloud": {
    "accounts": [],
    "include_xmp": true
  },
  "session": {
    "folders": [],
    "active": null
  }
})json";

// Every field away from its default, every list and map filled.
Settings populated() {
    Settings s;
    IngestSettings& in = s.ingest;
    in.source_mode = SourceMode::Folders;
    in.last_folder_source = StoredPath("/media/card one");
    in.dest_primary = StoredPath("/srv/primary");
    // Backslashes and a space check that a path's text goes through JSON escaping unchanged,
    // whatever platform the test runs on.
    in.dest_backup = StoredPath("C:\\Backup\\Day 1");
    in.templates.photos.structure = FolderStructure::KeepCameraFolders;
    in.templates.photos.into_folder = false;
    in.templates.photos.rename = true;
    in.templates.photos.name = "{camera}_{counter}";
    // The largest value the counter may hold: the reading rules below accept 4294967295 and refuse
    // 4294967296.
    in.templates.photos.counter = 4294967295u;
    in.templates.photos.counter_digits = 9;
    in.templates.photos.restart = false;
    in.templates.video.skip_files = ".thumbs; .xml; *S03.mp4";
    in.templates.audio.skip_folders = "TRASH";
    // Quotes, a tab and a backslash need JSON escapes, while the accented letters must stay plain
    // UTF-8. The round-trip test looks for this exact text in the output.
    in.project = "Tournage \"Été\"\t\\ 2026";
    in.incremental = false;
    in.verification = Verification::Source;
    in.types = {false, true, false};
    in.filter = PhotoFilter::Jpeg;
    in.locked = LockedFilter::Unlocked;
    in.apply_template = true;
    in.open_mode = OpenMode::DontOpen;
    in.open_in_background = true;
    in.unmount_after = false;
    // The repeated "/srv/a" shows that this list keeps its order and its duplicates, unlike
    // suppressed_alerts below, which is a set.
    in.recent_dests = {"/srv/a", "/srv/b", "/srv/a"};
    // Two presets may share the name "Day", and the audio preset below has an empty name. Names
    // are not keys here, so neither may be merged or dropped.
    in.presets.photos = {{"Day", MediaTemplate::with_folder("{day0}")}, {"Day", MediaTemplate{}}};
    in.presets.audio = {{"", MediaTemplate::with_folder("x")}};
    // An empty string is a value of its own, different from the null that stands for an unset
    // account. Writing both alike would lose the difference on the next read.
    in.cloud_account = "";
    in.primary_cloud = "acct-1";
    s.metadata_template.fields = {{"creator", "Ana"}, {"city", "Lyon"}};
    s.favorites = {"/a", "/b/c"};
    s.cell_rows = {"", "{iso}", "row \u00B7 3"};
    s.recent_values = {{"keywords", {"b", "a"}}, {"city", {"Lyon"}}};
    Preferences& p = s.preferences;
    p.startup = StartupAction::RestoreSession;
    p.on_mount = MountAction::Nothing;
    p.appearance = Appearance::Dark;
    p.cell_lines = 200;
    p.delete_to_bin = false;
    p.extension_case = ExtensionCase::Upper;
    p.histogram_rgb = true;
    // 123.4 has no exact float form, so this value tells apart the text, which prints the short
    // 123.4, and the tree, which holds the float widened to a double.
    p.thumb_size = 123.4f;
    p.notify_finished = false;
    p.notify_auto_hide = false;
    p.suppressed_alerts = {"a", "b"};
    p.auto_source = false;
    p.source_names = "";
    p.volume_double_click = VolumeDoubleClick::Source;
    p.remember_dests = false;
    // These braces go by position: location, size_mb, reserve_mb, empty_on_exit, expire,
    // expire_days, memory_percent, sort_expire, sort_expire_days. Two neighbours of the same type
    // that change places in the struct would still compile here, with their values swapped.
    s.cache = {StoredPath("/var/cache/rw"), 100, 4194303, true, false, 0, 150, false, 0};
    s.color = {"Display P3", StoredPath("/p/display.icc"), false, false, false};
    // The override names keep their stray spaces and the empty part between semicolons, since
    // settings store the text as typed.
    s.transfers = {true, false, false, LogFormat::Csv, true, Verification::Transfer, " A*_* ; ;B"};
    // The second account has nothing set, yet it must still come back as an entry, so the list has
    // two accounts after the round trip.
    s.cloud.accounts = {{"id-1", CloudProvider::CloudflareR2, "Main", "https://x.r2", "bucket", "p/q", "KEY", true},
                        {}};
    s.cloud.include_xmp = false;
    s.session = {{"/a", "/b"}, StoredPath("/c")};
    return s;
}

// Reads a document that is expected to be good. A failure is recorded with EXPECT because ASSERT
// returns without a value and cannot be used in a function that returns one. The caller then goes
// on with default settings. The message after << is evaluated only on failure, so error() is not
// called on a successful read.
Settings read(std::string_view text) {
    auto settings = Settings::from_json(text);
    EXPECT_TRUE(settings) << text << ": " << settings.error();
    return settings.value_or(Settings{});
}

}  // namespace

TEST(SettingsDocument, DefaultDocumentIsByteExact) {
    const auto text = Settings{}.to_json();
    ASSERT_TRUE(text);
    // The raw string starts with a line break right after its opening parenthesis, and substr(1)
    // drops it. The literal ends at the closing brace, so the written text must have no final line
    // break either.
    EXPECT_EQ(*text, default_document.substr(1));
    EXPECT_EQ(read(*text), Settings{});
}

TEST(SettingsDocument, PopulatedSettingsSurviveTextAndTree) {
    const Settings original = populated();
    const auto text = original.to_json();
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(read(*text), original);
    // These three searches look at the text itself, because a round trip alone would also pass if
    // writer and reader shared the same wrong form.
    EXPECT_NE(text->find("\"thumb_size\": 123.4,"), std::string::npos);
    EXPECT_NE(text->find("\"project\": \"Tournage \\\"Été\\\"\\t\\\\ 2026\""), std::string::npos);
    EXPECT_NE(text->find("\"cloud_account\": \"\","), std::string::npos);

    const auto tree = original.to_value();
    ASSERT_TRUE(tree);
    // The tree stores numbers as doubles, so the float 123.4f shows its true value there,
    // 123.4000015258789. Reading narrows it to the same float again, which is why the comparison
    // with the original below holds.
    EXPECT_DOUBLE_EQ((*tree)["preferences"]["thumb_size"].get<double>(), static_cast<double>(123.4f));
    EXPECT_EQ((*tree)["preferences"]["thumb_size"].dump(), "123.4000015258789");
    const auto back = Settings::from_value(*tree);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, original);
}

TEST(SettingsDocument, ValueTreeHoldsTheThirteenSectionsAndNoLegacyKeys) {
    const auto tree = Settings{}.to_value();
    ASSERT_TRUE(tree);
    std::vector<std::string> keys;
    for (const auto& [key, value] : tree->items()) keys.push_back(key);
    // The json object hands out its keys in alphabetical order, so this list is sorted, whereas
    // the text form keeps the order of the default document, with ingest first. A new section
    // needs an entry here and in that document.
    EXPECT_EQ(keys, (std::vector<std::string>{"audio_rows", "cache", "cell_rows", "cloud", "color", "favorites",
                                              "ingest", "metadata_template", "preferences", "recent_values", "session",
                                              "transfers", "video_rows"}));
    for (const char* legacy : {"folder_template", "structure", "verify"})
        EXPECT_FALSE((*tree)["ingest"].contains(legacy)) << legacy;
}

// Each row is a whole document. Fields that a document leaves out keep their defaults, so most
// checks need to name just what the text changes.
TEST(SettingsDocument, ReadingRules) {
    using Check = std::function<void(const Settings&)>;
    struct Case {
        const char* text;
        Check check;  // none: the document must fail
    };
    // Compares the whole object, so a document that should change nothing is caught if it touches
    // even one field.
    const Check defaults = [](const Settings& s) { EXPECT_EQ(s, Settings{}); };
    const Case cases[] = {
        {"{}", defaults},
        {"[]", defaults},
        {" \t\r\n{}\n  \r\n", defaults},
        {"{\"ingest\": {}}", defaults},
        {"{\"ingest\": []}", defaults},
        {"{\"preferences\": {}, \"cache\": {}, \"session\": {}, \"session2\": null}", defaults},
        {"{\"session\": {\"active\": null}}", defaults},
        {"", nullptr},
        {"   ", nullptr},
        {"\xEF\xBB\xBF{}", nullptr},
        {"{} {}", nullptr},
        {"{}x", nullptr},
        {"null", nullptr},
        {"\"settings\"", nullptr},
        // unknown keys: skipped with any well-formed value, fatal when malformed
        {"{\"extra\": {\"deep\": [1, {\"x\": null}]}, \"favorites\": [\"/a\"]}",
         [](const Settings& s) {
             // Starting from defaults and comparing everything shows both that the field after the
             // unknown key is still read and that the skipped value left no trace.
             Settings expected;
             expected.favorites = {"/a"};
             EXPECT_EQ(s, expected);
         }},
        {"{\"extra\": [1, }", nullptr},
        {"{\"ingest\": {\"secret\": 1, \"project\": \"p\"}}",
         [](const Settings& s) { EXPECT_EQ(s.ingest.project, "p"); }},
        // a repeated key in a record fails, even with equal values; in a map the later value wins
        {"{\"ingest\": {}, \"ingest\": {}}", nullptr},
        {"{\"ingest\": {\"filter\": \"Raw\", \"filter\": \"Raw\"}}", nullptr},
        {"{\"ingest\": {\"verify\": true, \"verify\": true}}", nullptr},
        {"{\"cloud\": {\"accounts\": [{\"id\": \"a\", \"id\": \"b\"}]}}", nullptr},
        {"{\"recent_values\": {\"city\": [\"a\"], \"city\": [\"b\", \"c\"]}}",
         [](const Settings& s) {
             // The second "city" replaces the whole list, giving b and c. The lists are not joined
             // into a, b, c.
             EXPECT_EQ(s.recent_values, (RecentValues{{"city", {"b", "c"}}}));
         }},
        {"{\"metadata_template\": {\"fields\": {\"k\": \"1\", \"k\": \"2\", \"e\": \"\"}}}",
         [](const Settings& s) {
             // "k" is read as 1 and then overwritten with 2. The empty string for "e" is a real
             // value, so its entry stays in the map.
             EXPECT_EQ(s.metadata_template.fields, (std::map<std::string, std::string>{{"e", ""}, {"k", "2"}}));
         }},
        {"{\"metadata_template\": {\"fields\": {\"k\": null}}}", nullptr},
        // integers: range, sign, fraction, exponent
        {"{\"preferences\": {\"cell_lines\": 0}}", [](const Settings& s) { EXPECT_EQ(s.preferences.cell_lines, 0); }},
        {"{\"preferences\": {\"cell_lines\": 255}}",
         [](const Settings& s) { EXPECT_EQ(s.preferences.cell_lines, 255); }},
        {"{\"preferences\": {\"cell_lines\": 256}}", nullptr},
        {"{\"preferences\": {\"cell_lines\": -1}}", nullptr},
        {"{\"preferences\": {\"cell_lines\": 2.5}}", nullptr},
        {"{\"cache\": {\"memory_percent\": 150, \"sort_expire_days\": 0}}",
         [](const Settings& s) {
             // The reader checks that a number fits its type, not that it makes sense: 150 percent
             // and an expiry of 0 days both pass. Code that uses these values has to cope with
             // them.
             EXPECT_EQ(s.cache.memory_percent, 150);
             EXPECT_EQ(s.cache.sort_expire_days, 0u);
         }},
        {"{\"ingest\": {\"templates\": {\"photos\": {\"counter\": 4294967295, \"counter_digits\": 0}}}}",
         [](const Settings& s) {
             // Both ends of what is accepted: the full 32-bit range for the counter and 0 for the
             // digits. The rows after this one refuse 4294967296 and -3, and also 1.0 and 1e2,
             // which are whole in value but not written as integers.
             EXPECT_EQ(s.ingest.templates.photos.counter, 4294967295u);
             EXPECT_EQ(s.ingest.templates.photos.counter_digits, 0u);
         }},
        {"{\"ingest\": {\"templates\": {\"photos\": {\"counter\": 4294967296}}}}", nullptr},
        {"{\"ingest\": {\"templates\": {\"photos\": {\"counter\": 1.0}}}}", nullptr},
        {"{\"ingest\": {\"templates\": {\"photos\": {\"counter\": 1e2}}}}", nullptr},
        {"{\"ingest\": {\"templates\": {\"photos\": {\"counter\": -3}}}}", nullptr},
        // value kinds: null only for optional fields
        {"{\"ingest\": {\"project\": null}}", nullptr},
        {"{\"ingest\": {\"recent_dests\": null}}", nullptr},
        {"{\"ingest\": {\"types\": null}}", nullptr},
        {"{\"ingest\": {\"incremental\": null}}", nullptr},
        {"{\"transfers\": {\"override_names\": null}}", nullptr},
        {"{\"cloud\": {\"accounts\": [{\"connected\": \"true\"}]}}", nullptr},
        {"{\"session\": null}", nullptr},
        {"{\"session\": {\"active\": 5}}", nullptr},
        {"{\"session\": {\"folders\": [\"/a\", 1]}}", nullptr},
        {"{\"session\": {\"folders\": [\"/a\"], \"active\": \"/elsewhere\"}}",
         [](const Settings& s) {
             // The active folder need not be one of the listed folders. The reader keeps
             // "/elsewhere" as it is and does not add it to the list.
             EXPECT_EQ(s.session, (Session{{"/a"}, StoredPath("/elsewhere")}));
         }},
        {"{\"ingest\": {\"types\": {\"video\": false}}}",
         [](const Settings& s) {
             // The order is photos, video, audio. Just video was given, so the other two keep
             // their default of true.
             EXPECT_EQ(s.ingest.types, (MediaTypes{true, false, true}));
         }},
        // fixed-length rows
        {"{\"cell_rows\": [\"\", \"\", \"\"]}",
         [](const Settings& s) {
             // Three empty strings are a full set of rows and replace the defaults. The count is
             // what matters: two rows or four fail in the next cases.
             EXPECT_EQ(s.cell_rows, (TextRows{"", "", ""}));
         }},
        {"{\"cell_rows\": [\"a\", \"b\"]}", nullptr},
        {"{\"audio_rows\": [\"a\", \"b\", \"c\", \"d\"]}", nullptr},
        // the array form
        {"[{\"project\": \"p\"}, {\"fields\": {\"k\": \"v\"}}]",
         [](const Settings& s) {
             // A record may also be an array, with its fields in the order of the default
             // document: element 0 is ingest and element 1 is metadata_template. Missing elements
             // at the end keep their defaults. The next case has 14 elements for 13 sections and
             // fails, so extra ones are not ignored as unknown keys are.
             Settings expected;
             expected.ingest.project = "p";
             expected.metadata_template.fields = {{"k", "v"}};
             EXPECT_EQ(s, expected);
         }},
        {"[{}, {}, [], [\"\", \"\", \"\"], [\"\", \"\", \"\"], [\"\", \"\", \"\"], {}, {}, {}, {}, {}, {}, {}, {}]",
         nullptr},
        {"{\"preferences\": [\"Ingest\", \"Nothing\", \"Dark\"]}",
         [](const Settings& s) {
             // The three strings fill startup, on_mount and appearance, the first three fields of
             // the section. Moving a field within the record would change what such an array
             // means.
             Preferences expected;
             expected.startup = StartupAction::Ingest;
             expected.on_mount = MountAction::Nothing;
             expected.appearance = Appearance::Dark;
             EXPECT_EQ(s.preferences, expected);
         }},
        {"{\"ingest\": {\"templates\": [{\"folder\": \"x\"}]}}",
         [](const Settings& s) {
             // The single element goes to photos, the first template. Video keeps the default of
             // its own slot, whose folder pattern differs from the one for photos.
             EXPECT_EQ(s.ingest.templates.photos, MediaTemplate::with_folder("x"));
             EXPECT_EQ(s.ingest.templates.video, MediaTemplates{}.video);
         }},
        {"{\"ingest\": {\"templates\": {\"photos\": [\"Flatten\", true, \"f\", false, \"n\", 1, 3, true, \"\", "
         "\"\"]}}}",
         [](const Settings& s) { EXPECT_EQ(s.ingest.templates.photos.name, "n"); }},
        {"{\"ingest\": {\"templates\": {\"photos\": [\"Flatten\", true, \"f\", false, \"n\", 1, 3, true, \"\", \"\", "
         "0]}}}",
         nullptr},
        {"{\"ingest\": {\"templates\": {\"photos\": {}}}}",
         [](const Settings& s) { EXPECT_EQ(s.ingest.templates.photos, MediaTemplate{}); }},
        {"{\"ingest\": {\"presets\": {\"video\": [{\"name\": \"a\"}, {\"template\": {\"folder\": \"t\"}}, {\"name\": "
         "\"a\"}]}}}",
         [](const Settings& s) {
             // The list keeps its order and both presets called "a". A preset without a name gets
             // an empty one, and one without a template gets a default MediaTemplate.
             EXPECT_EQ(s.ingest.presets.video,
                       (std::vector<TemplatePreset>{{"a", {}}, {"", MediaTemplate::with_folder("t")}, {"a", {}}}));
             EXPECT_TRUE(s.ingest.presets.photos.empty() && s.ingest.presets.audio.empty());
         }},
        {"{\"session\": []}", defaults},
        {"{\"session\": [[], null, 1]}", nullptr},
        // enumerations: exact names, the one-key object form, the older mount action
        {"{\"ingest\": {\"filter\": {\"Raw\": null}}}",
         [](const Settings& s) { EXPECT_EQ(s.ingest.filter, PhotoFilter::Raw); }},
        {"{\"ingest\": {\"filter\": {\"Raw\": 1}}}", nullptr},
        {"{\"ingest\": {\"filter\": {\"Raw\": null, \"Jpeg\": null}}}", nullptr},
        {"{\"ingest\": {\"filter\": {}}}", nullptr},
        {"{\"ingest\": {\"filter\": \"jpeg\"}}", nullptr},
        {"{\"ingest\": {\"filter\": 1}}", nullptr},
        {"{\"ingest\": {\"structure\": \"Keep\"}}", nullptr},
        {"{\"preferences\": {\"on_mount\": \"OpenContactSheets\"}}",
         [](const Settings& s) { EXPECT_EQ(s.preferences.on_mount, MountAction::Ingest); }},
        {"{\"preferences\": {\"on_mount\": {\"OpenContactSheets\": null}}}",
         [](const Settings& s) { EXPECT_EQ(s.preferences.on_mount, MountAction::Ingest); }},
        {"{\"preferences\": {\"on_mount\": \"ingest\"}}", nullptr},
        {"{\"transfers\": {\"log_format\": \"csv\"}}", nullptr},
        {"{\"cloud\": {\"accounts\": [{\"provider\": \"Cloudflare R2\"}]}}", nullptr},
        {"{\"cloud\": {\"accounts\": [{\"id\": \"a\", \"bucket\": \"b\", \"provider\": \"CloudflareR2\"}]}}",
         [](const Settings& s) {
             // The document gives the provider after the bucket, because in the object form names
             // decide and order does not matter. The provider must match the enumerator's
             // spelling, so "Cloudflare R2" with a space fails in the case before.
             CloudAccount expected;
             expected.id = "a";
             expected.bucket = "b";
             expected.provider = CloudProvider::CloudflareR2;
             EXPECT_EQ(s.cloud.accounts, std::vector<CloudAccount>{expected});
         }},
        // a number beyond a double's range is well-formed: an unknown key may hold it
        {"{\"unknown\": [1e400, \"1e400\"], \"u\\\"1e400\": {\"x\": -1e999}}", defaults},
        {"{\"unknown\": [01e400]}", nullptr},
        // thumbnail size: any number, too large is infinite
        {"{\"preferences\": {\"thumb_size\": 160}}",
         [](const Settings& s) { EXPECT_EQ(s.preferences.thumb_size, 160.0f); }},
        {"{\"preferences\": {\"thumb_size\": 1e40}}",
         [](const Settings& s) { EXPECT_TRUE(std::isinf(*s.preferences.thumb_size)); }},
        {"{\"preferences\": {\"thumb_size\": \"160\"}}", nullptr},
        {"{\"preferences\": {\"suppressed_alerts\": [\"b\", \"a\", \"b\"]}}",
         [](const Settings& s) {
             // The set drops the repeated "b" and sorts the rest, so three strings in the document
             // become two.
             EXPECT_EQ(s.preferences.suppressed_alerts, (std::set<std::string>{"a", "b"}));
         }},
        {"{\"preferences\": {\"suppressed_alerts\": [1]}}", nullptr},
        // legacy keys are read as they stand; folding is a separate step
        {"{\"ingest\": {\"verify\": false, \"folder_template\": \"{year4}\", \"structure\": \"KeepCameraFolders\"}}",
         [](const Settings& s) {
             // The old verify flag is held beside the newer verification, which still has its
             // default. The two disagree until fold_legacy is called, so a caller must fold before
             // relying on verification.
             EXPECT_EQ(s.ingest.verify, false);
             EXPECT_EQ(s.ingest.folder_template, "{year4}");
             EXPECT_EQ(s.ingest.structure, FolderStructure::KeepCameraFolders);
             EXPECT_EQ(s.ingest.verification, Verification::SourceAndDestination);
         }},
        {"{\"ingest\": {\"verify\": null, \"folder_template\": null, \"structure\": null}}", defaults},
        {"[[\"Folders\", null, null, null, {}, \"legacy\", \"KeepCameraFolders\", \"p\", true, \"Source\", false]]",
         [](const Settings& s) {
             // In the array form the legacy fields still take up places: folder_template is
             // element 5, structure element 6 and verify element 10. Leaving them out would shift
             // project from element 7 to 5. With them the record has 22 places, and the next case
             // fails because it has 23.
             EXPECT_EQ(s.ingest.source_mode, SourceMode::Folders);
             EXPECT_EQ(s.ingest.folder_template, "legacy");
             EXPECT_EQ(s.ingest.verify, false);
             EXPECT_EQ(s.ingest.project, "p");
         }},
        {"{\"ingest\": [\"Disks\", null, null, null, {}, null, null, \"\", true, \"Source\", null, {}, \"Both\", "
         "\"Both\", false, \"AfterIngest\", false, true, [], {}, null, null, null]}",
         nullptr},
        {"{\"ingest\": {\"cloud_account\": \"\"}}", [](const Settings& s) { EXPECT_EQ(s.ingest.cloud_account, ""); }},
    };
    for (const Case& c : cases) {
        // Adds the document to any failure message from this pass, since the line number alone
        // would be the same for every row.
        SCOPED_TRACE(c.text);
        const auto settings = Settings::from_json(c.text);
        // A std::function made from nullptr is empty and tests as false, which marks a row whose
        // document must be refused.
        if (!c.check) {
            EXPECT_FALSE(settings) << "read although it should fail";
            continue;
        }
        // ASSERT leaves the whole test, so one document that wrongly fails hides the rows after
        // it. The EXPECT calls in the checks let the loop go on.
        ASSERT_TRUE(settings) << settings.error();
        c.check(*settings);
    }
}

// A message starts with the path to the bad value: dots between fields, a list index counted from
// 0, and a map key in quoted brackets with its line break escaped. The 5 after "/a" is therefore
// recent_dests[1]. A duplicate field is reported at the record that holds it, and an error at the
// top level has no path.
TEST(SettingsDocument, ErrorsNameThePlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"ingest\": {\"recent_dests\": [\"/a\", 5]}}",
         "ingest.recent_dests[1]: invalid type: integer `5`, expected a string"},
        {"{\"ingest\": {\"filter\": \"Raw\", \"filter\": \"Raw\"}}", "ingest: duplicate field `filter`"},
        {"{\"session\": null}", "session: invalid type: null, expected struct Session"},
        {"5", "invalid type: integer `5`, expected struct Settings"},
        {"{\"preferences\": {\"on_mount\": \"ingest\"}}",
         "preferences.on_mount: unknown variant \"ingest\", expected one of `Nothing`, `Ingest`, `OpenContactSheets`"},
        {"\xEF\xBB\xBF{}", "a byte-order mark is not allowed at line 1, column 1"},
        {"{\"recent_values\": {\"a\\nb\": [1]}}",
         "recent_values[\"a\\nb\"][0]: invalid type: integer `1`, expected a string"},
        {"{\"preferences\": {\"thumb_size\": -1e400}}",
         "preferences.thumb_size: invalid value: number out of range, expected a finite number"},
    };
    // The last row differs from the 1e40 accepted above. That number fits a double and becomes
    // infinite only as a float, while -1e400 is beyond a double as well and is refused when a
    // known field needs it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto settings = Settings::from_json(c.text);
        // Stops the test if the document was read after all, since there would be no error to
        // compare.
        ASSERT_FALSE(settings);
        EXPECT_EQ(settings.error(), c.error);
    }
}

// A reader that calls itself for each level could run out of stack on 100000 open brackets, so it
// must give up with an error first. The value sits under an unknown key, which shows that skipped
// values are limited too. A depth of 100 must still pass, so the limit has to lie between the two.
TEST(SettingsDocument, DeepNestingIsRefusedWithoutCrashing) {
    const std::string deep = "{\"extra\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(Settings::from_json(deep));
    const std::string fine = "{\"extra\": " + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_TRUE(Settings::from_json(fine));
}

TEST(SettingsDocument, WritesTheCurrentFormOfOlderValues) {
    Settings s = read(
        "{\"ingest\": {\"verification\": \"Source\", \"verify\": true, \"folder_template\": \"{year4}\", "
        "\"templates\": {\"photos\": {\"folder\": \"from templates\"}}}, "
        "\"preferences\": {\"on_mount\": \"OpenContactSheets\", \"thumb_size\": 160, "
        "\"suppressed_alerts\": [\"b\", \"a\", \"b\"]}, \"unknown\": 1}");
    // Folding has to come before writing. It turns verify: true into SourceAndDestination,
    // replacing the "Source" that was read, and moves folder_template over the photos folder, so
    // "from templates" gives way to "{year4}".
    s.ingest.fold_legacy();
    EXPECT_EQ(s.ingest.verification, Verification::SourceAndDestination);
    EXPECT_EQ(s.ingest.templates.photos.folder, "{year4}");
    const std::string text = s.to_json().value();
    // The unknown key was already lost on reading, and the old mount action became Ingest there.
    // Saving an older document therefore rewrites it in the current form.
    for (const char* gone : {"\"verify\"", "\"folder_template\"", "\"unknown\"", "OpenContactSheets"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
    EXPECT_NE(text.find("\"on_mount\": \"Ingest\""), std::string::npos);
    // A whole float is written with a decimal part, so the 160 that was read comes out as 160.0.
    EXPECT_NE(text.find("\"thumb_size\": 160.0,"), std::string::npos);
    EXPECT_NE(text.find("\"suppressed_alerts\": [\n      \"a\",\n      \"b\"\n    ]"), std::string::npos);

    // JSON has no way to write infinity or NaN, so both become null. Reading that back gives no
    // thumbnail size, which means these values do not survive a round trip.
    s.preferences.thumb_size = std::numeric_limits<float>::infinity();
    EXPECT_NE(s.to_json()->find("\"thumb_size\": null,"), std::string::npos);
    s.preferences.thumb_size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(s.to_json()->find("\"thumb_size\": null,"), std::string::npos);
}

TEST(SettingsDocument, PathsThatAreNotUnicodeAreStoredByTheirBytes) {
#ifndef _WIN32  // Windows names are UTF-16: no path there holds bytes that are not UTF-8
    Settings s;
    // The literals are split because a hex escape takes in every hex digit that follows: without
    // the break, the d of "dir" would become part of \xE9. The third name contains a real percent
    // sign followed by E9 and is valid UTF-8, so it must not be confused with the escaped form of
    // the first.
    s.session.folders = {StoredPath(std::string("/media/Bad\xE9"
                                                "dir")),
                         StoredPath(std::string("/media/Bad\xE8"
                                                "dir")),
                         StoredPath(std::string("/media/Bad%E9dir"))};
    s.session.active = s.session.folders[1];
    s.favorites = {StoredPath(std::string("/srv/caf\xE9"))};
    s.cache.location = StoredPath(std::string("/cache/\xFF"));
    s.preferences.appearance = Appearance::Dark;
    const auto text = s.to_json();
    ASSERT_TRUE(text) << text.error();
    EXPECT_NE(text->find("\"/media/Bad%E9dir\""), std::string::npos);  // a UTF-8 name as it always was
    // A path that is not UTF-8 is written with a leading NUL and its bad bytes as percent escapes,
    // here E8 as %E8. A real path cannot contain a NUL, so the mark tells this form from a name
    // that merely contains "%E8".
    EXPECT_NE(text->find("\"\\u0000/media/Bad%E8dir\""), std::string::npos);
    const Settings from_text = read(*text);
    EXPECT_EQ(from_text, s);
    // Comparing the native bytes shows that the first folder comes back with the single byte E9
    // and not with the three characters %E9.
    EXPECT_EQ(from_text.session.folders[0].native(),
              "/media/Bad\xE9"
              "dir");
    EXPECT_EQ(from_text.session.folders[1].native(),
              "/media/Bad\xE8"
              "dir");
    EXPECT_EQ(from_text.session.active->native(),
              "/media/Bad\xE8"
              "dir");
    EXPECT_EQ(from_text.cache.location->native(), "/cache/\xFF");
    // The tree must carry the same paths, because its strings meet the same UTF-8 limit as the
    // text.
    const auto from_tree = Settings::from_value(s.to_value().value());
    ASSERT_TRUE(from_tree) << from_tree.error();
    EXPECT_EQ(*from_tree, s);
#endif
    // An escaped path with a broken escape is no path.
    const auto broken = Settings::from_json("{\"session\": {\"folders\": [\"\\u0000/media/Bad%E\"]}}");
    ASSERT_FALSE(broken);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the rest of the message open. The escape is broken because %E has one hex digit
    // where two are needed.
    EXPECT_EQ(broken.error().rfind("session.folders[0]: ", 0), 0u) << broken.error();
    Settings t;
    // Ordinary text has no escaped form as paths do. A stray byte in the project name makes the
    // whole write fail instead of being replaced without notice.
    t.ingest.project = "bad\xFF";
    EXPECT_FALSE(t.to_json());
}
