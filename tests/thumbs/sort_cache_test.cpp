/*
 * Checks the sort cache, which keeps the tags of a folder's files in one JSON file for that
 * folder. file_path derives the name from the folder's path, save writes the entries there, and
 * load gives them back when version, folder and fields are right. Otherwise load returns an empty
 * FolderFile with version 0, so a broken, outdated or foreign file reads just like a missing one.
 * Further tests cover the sweep by age, the job that counts or empties the cache, and saves of one
 * folder from several threads.
 */
#include "thumbs/sort_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fmt/format.h>
#include <thread>

#include "base/fnv1a64.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

namespace reelwarden::thumbs::sort_cache {
namespace {

using testing::TempDir;
using testing::write_file;

// Values that a careless format would lose: a size of 2^32, which needs more than 32 bits, a time
// above 2^53, which a double would round, a quoted tag, a list and a null.
FolderFile sample(const fs::path& folder) {
    FolderFile file{format_version, folder, {}};
    file.files["b.jpg"] = {12, 1'700'000'000'000'000'001ULL, {{"Rating", 3}, {"Keywords", json::array({"a", "b"})}}};
    file.files["A.CR3"] = {4'294'967'296ULL, 5, {{"Model", "Cam \"X\""}, {"Empty", nullptr}}};
    return file;
}

TEST(SortCache, FileNameIsTheHashOfTheFolderPath) {
    EXPECT_EQ(file_path("/cache/sort", "/shoot/day1"),
              fs::path("/cache/sort") / (base::fnv1a64_hex("/shoot/day1") + ".json"));
    // The path is hashed as it is written, so two spellings of one folder lead to two files.
    EXPECT_NE(file_path("/c", "D:\\Shoot\\Day1"), file_path("/c", "D:/Shoot/Day1"));
    // A path that is not UTF-8 is hashed by its stored text: two that look alike name two files.
    EXPECT_EQ(file_path("/c", "/bad\xff"), fs::path("/c") / (base::fnv1a64_hex(std::string("\0/bad%FF", 8)) + ".json"));
    EXPECT_NE(file_path("/c", "/Bad\xE9"), file_path("/c", "/Bad\xE8"));
}

TEST(SortCache, GoldenJson) {
    // Files and tags come out sorted, whatever order they were given in: A.CR3 was added second
    // and Model stood before Empty. Equal contents therefore give equal text.
    EXPECT_EQ(serialize(sample("D:\\Shoot\\Day1")).value(),
              R"({"version":9,"dir":"D:\\Shoot\\Day1","files":{)"
              R"("A.CR3":{"size":4294967296,"mtime":5,"tags":{"Empty":null,"Model":"Cam \"X\""}},)"
              R"("b.jpg":{"size":12,"mtime":1700000000000000001,"tags":{"Keywords":["a","b"],"Rating":3}}}})");
    // Text that is not UTF-8 is stored with a NUL in front and its bad bytes as a percent sign and
    // two hex digits. The NUL tells it from a real name that happens to contain such signs.
    EXPECT_EQ(serialize(FolderFile{format_version, "/bad\xff", {{"\xE9t\xE9.jpg", {1, 2, {}}}}}).value(),
              R"({"version":9,"dir":"\u0000/bad%FF","files":{"\u0000%E9t%E9.jpg":{"size":1,"mtime":2,"tags":{}}}})");
}

// A folder whose name is not UTF-8, holding files of such names, keeps its cache like any other.
TEST(SortCache, NamesThatAreNotUtf8AreStoredByTheirBytes) {
    TempDir dir;
    // The literal is split because a hex escape swallows the hex digits after it: the d of "dir"
    // would otherwise become part of \xE9.
    const fs::path folder = dir /
                            "Bad\xE9"
                            "dir";
    fs::create_directory(folder);
    std::map<std::string, Entry> entries;
    // Two names that differ only in bytes that are not UTF-8, a plain name that looks like the
    // escaped form of the first, and a valid UTF-8 one. All four must stay separate entries.
    for (const char* name : {"\xE9t\xE9.jpg", "\xE8t\xE8.jpg", "%E9t%E9.jpg", "caf\xC3\xA9.jpg"}) {
        write_file(folder / name, name);
        entries[name] = {4, 5, {{"Rating", 2}}};
    }
    const fs::path cache = dir / "sort";
    save(cache, folder, entries);
    ASSERT_TRUE(fs::exists(file_path(cache, folder)));
    const FolderFile loaded = load(cache, folder);
    EXPECT_EQ(loaded.version, format_version);
    // native compares the bytes; comparing paths would let some other spellings pass as equal.
    EXPECT_EQ(loaded.dir.native(), folder.native());
    EXPECT_EQ(loaded.files, entries);
    EXPECT_EQ(load(cache, dir / "Bad\xE8"
                                "dir"),
              FolderFile{});
    // A stored name with a broken escape is a broken file.
    EXPECT_EQ(parse(R"({"version":9,"dir":"/f","files":{"\u0000%E":{"size":1,"mtime":2,"tags":{}}}})"), std::nullopt);
}

TEST(SortCache, SavedFileLoadsBackForEitherSpelling) {
    TempDir dir;
    const fs::path cache = dir / "sort";
    save(cache, "D:\\Shoot\\Day1", sample("D:\\Shoot\\Day1").files);
    EXPECT_EQ(load(cache, "D:\\Shoot\\Day1"), sample("D:\\Shoot\\Day1"));
    // The other spelling names another file, but this file accepts it as its folder.
    fs::copy_file(file_path(cache, "D:\\Shoot\\Day1"), file_path(cache, "D:/Shoot/Day1/"));
    // load compares the folder written inside the file with the one asked for, and treats
    // backslashes and a trailing slash as mere spelling. The copy is needed because the hash of
    // this spelling names a file that save never wrote.
    EXPECT_EQ(load(cache, "D:/Shoot/Day1/").files, sample("D:\\Shoot\\Day1").files);
    EXPECT_EQ(load(cache, "/elsewhere"), FolderFile{});
}

TEST(SortCache, ReadsOnlyValidFilesOfItsFolder) {
    struct Case {
        std::string_view name, text;
        bool valid;
    };
    // Unknown keys are ignored and the positional array form is read, but a repeated key of the
    // format, a number of the wrong kind, a byte-order mark or text after the end voids the whole
    // file. The version 4294967296 is 2^32, one more than 32 bits can hold, and has to be refused,
    // not cut down to 0.
    const Case cases[] = {
        {"version 9", R"({"version":9,"dir":"/f","files":{"a":{"size":1,"mtime":2,"tags":{}}}})", true},
        {"version 8", R"({"version":8,"dir":"/f","files":{}})", false},
        {"no version", R"({"dir":"/f","files":{}})", false},
        {"other folder", R"({"version":9,"dir":"/g","files":{}})", false},
        {"same folder, other spelling", R"({"version":9,"dir":"/f/./","files":{}})", true},
        {"extra keys", R"({"version":9,"x":[1],"dir":"/f","files":{"a":{"size":1,"y":0,"mtime":2,"tags":{}}}})", true},
        {"array form", R"([9,"/f",{"a":{"size":1,"mtime":2,"tags":{}}}])", true},
        {"negative size", R"({"version":9,"dir":"/f","files":{"a":{"size":-1,"mtime":2,"tags":{}}}})", false},
        {"fractional size", R"({"version":9,"dir":"/f","files":{"a":{"size":1.5,"mtime":2,"tags":{}}}})", false},
        {"version too large", R"({"version":4294967296,"dir":"/f","files":{}})", false},
        {"tags not an object", R"({"version":9,"dir":"/f","files":{"a":{"size":1,"mtime":2,"tags":[]}}})", false},
        {"missing mtime", R"({"version":9,"dir":"/f","files":{"a":{"size":1,"tags":{}}}})", false},
        {"key twice in the file", R"({"version":9,"dir":"/f","dir":"/f","files":{}})", false},
        {"key twice in an entry", R"({"version":9,"dir":"/f","files":{"a":{"size":1,"size":1,"mtime":2,"tags":{}}}})",
         false},
        {"key twice in an entry of the array form", R"([9,"/f",{"a":{"size":1,"mtime":2,"mtime":2,"tags":{}}}])",
         false},
        {"a byte-order mark", "\xEF\xBB\xBF{\"version\":9,\"dir\":\"/f\",\"files\":{}}", false},
        {"a number no double holds",
         R"({"version":9,"dir":"/f","files":{"a":{"size":1,"mtime":2,"tags":{"T":1e999}}}})", false},
        {"trailing text", R"({"version":9,"dir":"/f","files":{}} x)", false},
        {"not JSON", "{", false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each text replaces the last one in the file that load opens for /f, so a case is judged
        // by its content alone.
        write_file(file_path(dir.path(), "/f"), c.text);
        const FolderFile loaded = load(dir.path(), "/f");
        EXPECT_EQ(loaded.version, c.valid ? format_version : 0u);
        if (!c.valid) {
            EXPECT_EQ(loaded, FolderFile{});
        }
    }
}

// Names of files and tags are data, so repeating one does not void the file as a repeated size or
// dir does.
TEST(SortCache, ANameGivenTwiceKeepsItsLaterValue) {
    const auto file = parse(R"({"version":9,"dir":"/f","files":{"a":{"size":1,"mtime":2,"tags":{"T":1,"T":2}},)"
                            R"("a":{"size":3,"mtime":4,"tags":{"T":5,"T":6}}}})");
    ASSERT_TRUE(file);
    // The second "a" replaces the first as a whole, giving size 3 and time 4, and within it the
    // later T, 6, wins over 5.
    EXPECT_EQ(file->files.at("a"), (Entry{3, 4, {{"T", 6}}}));
}

TEST(SortCache, EqualEntriesKeepTheBytesAndRefreshTheTimeAndNoEntriesDeleteIt) {
    TempDir dir;
    save(dir.path(), "/f", sample("/f").files);
    const fs::path path = file_path(dir.path(), "/f");
    const std::string bytes = testing::read_file(path);
    fs::last_write_time(path, fs::file_time_type::clock::now() - 48h);
    const auto before = fs::file_time_type::clock::now() - 1s;  // file systems may round the time down
    // Nothing has changed, yet the time must move: the sweep at start-up goes by it, and a folder
    // still in use would otherwise expire.
    save(dir.path(), "/f", sample("/f").files);
    EXPECT_EQ(testing::read_file(path), bytes);
    EXPECT_GE(fs::last_write_time(path), before);
    auto changed = sample("/f").files;
    changed["b.jpg"].tags["Rating"] = 4;
    save(dir.path(), "/f", changed);
    EXPECT_EQ(load(dir.path(), "/f").files, changed);
    // An empty map deletes the file; none is written with an empty list in it.
    save(dir.path(), "/f", {});
    EXPECT_FALSE(fs::exists(path));
}

TEST(SortCache, StartUpSweepDeletesOldFiles) {
    TempDir dir;
    // The content is no valid folder file, which does not matter here because the sweep goes by
    // name and time.
    const auto make = [&](const char* name, std::chrono::hours age) {
        write_file(dir / name, "{}");
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
    };
    make("0123456789abcdef.json", 25h);
    make("0123456789abcdee.json.tmp", 25h);
    make("0123456789abcded.json", 23h);
    make("notes.json", 100h);
    settings::CacheSettings settings;
    settings.sort_expire_days = 0;  // counts as one day
    settings.sort_expire = false;
    // Called directly, so its work is done when it returns. With sort_expire off it deletes
    // nothing.
    sort_cache_expire_thread(std::make_shared<SortCache>(dir.path(), expiry_secs(settings)));
    // Three of the four: notes.json lacks the 16 hex digits, while the .json.tmp file is listed.
    EXPECT_EQ(list_files(dir.path()).size(), 3u);
    settings.sort_expire = true;
    // Zero days is raised to one, 86,400 seconds, so the files of 25 hours go and the one of 23
    // hours stays.
    EXPECT_EQ(expiry_secs(settings), 86'400u);
    sort_cache_expire_thread(std::make_shared<SortCache>(dir.path(), expiry_secs(settings)));
    EXPECT_TRUE(fs::exists(dir / "0123456789abcded.json"));
    EXPECT_FALSE(fs::exists(dir / "0123456789abcdef.json"));
    EXPECT_FALSE(fs::exists(dir / "0123456789abcdee.json.tmp"));
    EXPECT_TRUE(fs::exists(dir / "notes.json"));
}

TEST(SortCache, MeasuresAndEmpties) {
    TempDir dir;
    auto cache = std::make_shared<SortCache>(dir.path(), 0);
    EXPECT_EQ(sort_cache_status_text(false, sort_cache_job(cache, false)), "The sort cache is empty.");
    EXPECT_EQ(sort_cache_status_text(true, sort_cache_job(cache, true)), "The sort cache was already empty.");
    write_file(dir / "0123456789abcdef.json", "{}");
    write_file(dir / "0123456789abcdee.json", "{}");
    write_file(dir / "0123456789abcded.json.tmp", "{");
    // Measuring leaves the temporary file out and says 2; emptying counts every file it removed,
    // the temporary one included, and says 3.
    EXPECT_EQ(sort_cache_status_text(false, sort_cache_job(cache, false)), "Holds 2 folders.");
    EXPECT_EQ(sort_cache_status_text(true, sort_cache_job(cache, true)), "Emptied: removed 3 folders.");
    EXPECT_EQ(sort_cache_status_text(false, 1), "Holds 1 folder.");
    EXPECT_EQ(sort_cache_status_text(true, 1), "Emptied: removed 1 folder.");
}

TEST(SortCache, ConcurrentSavesOfOneFolderLeaveAWholeFile) {
    TempDir dir;
    // Saved once before the threads start, so the reader finds a good file from its first look.
    // Any other version it then meets means a torn or missing file.
    save(dir.path(), "/f", sample("/f").files);
    std::atomic<bool> stop = false;
    std::atomic<int> unreadable = 0;
    std::vector<std::jthread> savers;
    for (int t = 0; t < 6; ++t)
        savers.emplace_back([&, t] {
            for (int i = 0; i < 12; ++i) {
                auto entries = sample("/f").files;
                // The thread number goes in as the size and the round as the time, so no two of
                // the 72 saves carry the same entries and each has something new to write.
                for (int n = 0; n < 200; ++n)
                    entries[fmt::format("file{:04}.jpg", n)] = {std::uint64_t(t), std::uint64_t(i), {{"n", n}}};
                save(dir.path(), "/f", entries);
            }
        });
    std::jthread reader([&] {
        while (!stop) unreadable += load(dir.path(), "/f").version != format_version;
    });
    // The reader is stopped only after the last save, so it watches all of them.
    for (auto& saver : savers) saver.join();
    stop = true;
    reader.join();
    EXPECT_EQ(unreadable.load(), 0);
}

}  // namespace
}  // namespace reelwarden::thumbs::sort_cache
