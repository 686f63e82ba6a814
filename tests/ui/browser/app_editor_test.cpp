// The loupe's sidecar editor at the controller: rows from the item's sidecar read by the real ExifTool,
// edits through the loupe window's callbacks, the save read back, Revert after a save, the recent values,
// the suggestions with the folder's keywords, a read-only folder (a read-only bind mount, as root), a
// starting ExifTool, and the save to all selected with one read-only sidecar.
#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.h"
#include "browser_window/editor_rules.h"
#include "support/immutable_path.h"
#include "support/read_only_bind.h"
#include "support/real_exiftool.h"
#include "ui/browser/browser_window_state.h"
#include "xmp/sidecar_fields.h"

namespace reelwarden::ui::browser {
namespace {

using reelwarden::testing::process_until;

// A sidecar holding the keywords, as another program would have left it.
void write_keywords(const fs::path& sidecar, std::initializer_list<const char*> keywords) {
    std::ofstream out(sidecar);
    out << "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:subject><rdf:Bag>";
    for (const char* keyword : keywords) out << "<rdf:li>" << keyword << "</rdf:li>";
    out << "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>\n";
}

class AppEditorTest : public AppWithExifTool {
protected:
    // The loupe on item `index` of the first sheet, its Metadata tab chosen; its sidecar is being read.
    void open_metadata(BrowserController& app, std::size_t index) {
        std::vector<std::size_t> order(app.sheets().front().items.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        app.loupe().loupe_item() = loupe::LoupeState{std::move(order), 0, app.sheets().front().id};
        app.loupe().loupe_window().select_side_tab(1);
        app.loupe().open_in_loupe(static_cast<int>(index));
    }
    // The same, once the sidecar has been read.
    void show_metadata(BrowserController& app, std::size_t index) {
        open_metadata(app, index);
        EXPECT_TRUE(sidecar_read(app));
    }
    // Whether the read of the shown item's sidecar has ended.
    static bool sidecar_read(BrowserController& app) {
        return process_until([&] { return !app.sidecar_editor().reading_sidecar(); }, 20000);
    }
    static int row_of(const BrowserController& app, const std::string& key) {
        const auto keys = app.sidecar_editor().field_row_keys();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << key;
        return -1;
    }
    const loupe::SidecarFieldRow& row(BrowserController& app, const std::string& key) {
        return app.loupe().loupe_window().metadata_fields().rows().at(static_cast<std::size_t>(row_of(app, key)));
    }
    // The sidecar's fields once ExifTool reads `expected` for the key.
    xmp::FieldMap read_back(const fs::path& sidecar, const std::string& key, const std::string& expected) {
        xmp::FieldMap fields;
        const bool read = process_until(
            [&] {
                if (!fs::exists(sidecar)) return false;
                auto got = xmp::read_file_fields(*pool->get(), sidecar);
                if (got) fields = *got;
                return got && fields[key] == expected;
            },
            20000);
        if (!read)
            ADD_FAILURE() << sidecar << " " << key << " is \"" << fields[key] << "\", not \"" << expected << "\"";
        return fields;
    }
    bool status_is(const std::string& text) {
        return process_until([&] { return window_state().status_text().toStdString().ends_with(text); }, 20000);
    }

    std::shared_ptr<exiftool::ExifToolCell> pool = real_exiftool();
};

// The sidecar is read in the background: the panel says that it reads, with no field to edit, until the
// values are in; the read of an item left meanwhile does not fill the editor of the item shown.
TEST_F(AppEditorTest, TheSidecarIsReadInTheBackgroundForTheItemShown) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    write_keywords(dir / "a" / "A.xmp", {"Alpha"});
    write_keywords(dir / "a" / "B.xmp", {"Bravo"});
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    open_metadata(*app, 0);
    EXPECT_TRUE(loupe.sidecar_reading());
    EXPECT_FALSE(app->sidecar_editor().editor());
    EXPECT_TRUE(loupe.metadata_fields().rows().empty()) << "no field of another item stays to be edited";
    app->loupe().open_in_loupe(1);
    ASSERT_TRUE(process_until([&] { return !loupe.sidecar_reading(); }, 20000));
    ASSERT_TRUE(app->sidecar_editor().editor());
    EXPECT_EQ(app->sidecar_editor().editor()->xmp, dir / "a" / "B.xmp");
    EXPECT_EQ(row(*app, "keywords").keywords, QStringList{QStringLiteral("Bravo")});
}

TEST_F(AppEditorTest, TheRowsEditsAndSaveOfAPhotosSidecar) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    write_keywords(dir / "a" / "B.xmp", {"Places|Europe|Paris", "Sparrow"});
    settings->recent_values["keywords"] = {"a", "c"};
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    ASSERT_TRUE(app->sidecar_editor().editor());
    EXPECT_FALSE(loupe.sidecar_read_only());

    // The headers and their fields, in the groups' order; two groups start open.
    const auto keys = app->sidecar_editor().field_row_keys();
    const auto& rows = loupe.metadata_fields().rows();
    ASSERT_EQ(rows.size(), keys.size());
    EXPECT_FALSE(keys[0].has_value());
    EXPECT_EQ(rows[0].section, QStringLiteral("Image content"));
    EXPECT_EQ(rows[0].field_count, 10);
    EXPECT_TRUE(rows[0].expanded);
    EXPECT_EQ(rows[1].label, QStringLiteral("Description/caption"));
    EXPECT_EQ(rows[1].lines, 4);
    EXPECT_TRUE(rows[1].shown);
    EXPECT_TRUE(row(*app, "keywords").is_keywords);
    EXPECT_TRUE(row(*app, "keywords").recent_values.isEmpty());
    EXPECT_FALSE(row(*app, "city").shown) << "Location starts closed";
    EXPECT_EQ(row(*app, "title").lines, 1);
    EXPECT_EQ(row(*app, "instructions").lines, 3);

    // Keyword input: a word alone only asks for suggestions; a comma takes it in.
    const int keywords = row_of(*app, "keywords");
    EXPECT_FALSE(loupe.keyword_text_edited(keywords, QStringLiteral("sunset")));
    EXPECT_EQ(loupe.unsaved_count(), 0);
    EXPECT_TRUE(loupe.keyword_text_edited(keywords, QStringLiteral("sunset,")));
    EXPECT_EQ(row(*app, "keywords").keywords, QStringList{QStringLiteral("sunset")});
    EXPECT_EQ(loupe.unsaved_count(), 1);
    loupe.keywords_entered(keywords, QStringLiteral(" Places | Europe | Paris "));
    EXPECT_EQ(row(*app, "keywords").keywords,
              (QStringList{QStringLiteral("sunset"), QStringLiteral("Places \u203A Europe \u203A Paris")}));
    loupe.keyword_removed(keywords, 1);
    loupe.keyword_removed(keywords, 7);  // out of range: nothing
    EXPECT_EQ(row(*app, "keywords").keywords, QStringList{QStringLiteral("sunset")});

    // A typed value counts at once and its row holds it, so that a Revert has a change to show. Spaces
    // around it are no change.
    const int scene = row_of(*app, "scene");
    loupe.field_edited(scene, QStringLiteral("dawn"));
    EXPECT_EQ(loupe.unsaved_count(), 2);
    EXPECT_EQ(row(*app, "scene").value, QStringLiteral("dawn"));
    loupe.field_accepted(scene, QStringLiteral("dawn"));
    EXPECT_EQ(row(*app, "scene").value, QStringLiteral("dawn"));
    loupe.field_edited(row_of(*app, "title"), QStringLiteral("  "));
    EXPECT_EQ(loupe.unsaved_count(), 2);
    EXPECT_EQ(loupe.formatted_field_value(scene, QStringLiteral("12a3")), QStringLiteral("12a3"));
    loupe.field_edited(-1, QStringLiteral("x"));
    loupe.field_edited(0, QStringLiteral("x"));  // a header
    EXPECT_EQ(loupe.unsaved_count(), 2);

    // Another tab and back keeps the edits.
    loupe.select_side_tab(0);
    loupe.select_side_tab(1);
    EXPECT_EQ(loupe.unsaved_count(), 2);
    EXPECT_EQ(row(*app, "scene").value, QStringLiteral("dawn"));

    loupe.save_metadata();
    EXPECT_EQ(loupe.unsaved_count(), 0);
    const xmp::FieldMap saved = read_back(dir / "a" / "A.xmp", "scene", "dawn");
    EXPECT_EQ(saved.at("keywords"), "sunset");
    EXPECT_EQ(settings->recent_values["keywords"], (std::vector<std::string>{"sunset", "a", "c"}));
    EXPECT_EQ(settings->recent_values["scene"], std::vector<std::string>{"dawn"});
    EXPECT_EQ(row(*app, "scene").recent_values, QStringList{}) << "the rows are rebuilt on the next load";

    // Revert goes back to the values saved, not those first read, after typing as after a pick.
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked ? "picked" : "typed");
        if (picked)
            loupe.field_accepted(scene, QStringLiteral("noon"));
        else
            loupe.field_edited(scene, QStringLiteral("noon"));
        EXPECT_EQ(row(*app, "scene").value, QStringLiteral("noon"));
        EXPECT_EQ(loupe.unsaved_count(), 1);
        loupe.revert_edits();
        EXPECT_EQ(row(*app, "scene").value, QStringLiteral("dawn"));
        EXPECT_EQ(loupe.unsaved_count(), 0);
    }

    // Suggestions: the recent keywords, then the folder's, read in the background.
    ASSERT_TRUE(process_until(
        [&] {
            loupe.keyword_text_edited(keywords, QStringLiteral("par"));
            return loupe.keyword_suggestions().size() == 2;
        },
        20000));
    EXPECT_EQ(loupe.keyword_suggestions(),
              (QStringList{QStringLiteral("Places \u203A Europe \u203A Paris"), QStringLiteral("Sparrow")}));
    loupe.keyword_suggestion_added(keywords, 0);
    EXPECT_EQ(row(*app, "keywords").keywords,
              (QStringList{QStringLiteral("sunset"), QStringLiteral("Places \u203A Europe \u203A Paris")}));
    EXPECT_TRUE(loupe.keyword_suggestions().isEmpty());

    // Moving to the next item saves the pending edit first.
    app->loupe().open_in_loupe(1);
    ASSERT_TRUE(sidecar_read(*app));
    EXPECT_EQ(read_back(dir / "a" / "A.xmp", "keywords", "sunset; Places|Europe|Paris").at("scene"), "dawn");
    EXPECT_EQ(row(*app, "keywords").keywords,
              (QStringList{QStringLiteral("Places \u203A Europe \u203A Paris"), QStringLiteral("Sparrow")}));
    EXPECT_EQ(row(*app, "scene").recent_values, QStringList{QStringLiteral("dawn")});
}

TEST_F(AppEditorTest, ACaptionOfMegabytesIsShownInPartAndKeptByteForByte) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    // 12 MB of caption in lines another program ended with CR LF and trailing spaces, as a script leaves
    // them: a write of the value would store LF alone and trim the end.
    std::string caption;
    for (int line = 0; caption.size() < 12'000'000; ++line)
        caption += fmt::format("Zeile {} f\u00fcr f\u00fcr  \r\n", line);
    caption += "   ";
    {
        std::ofstream out(dir / "a" / "A.xmp", std::ios::binary);
        out << "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
               "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>"
            << caption << "</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>\n";
    }
    const auto stored_caption = [&] {
        const fs::path out = dir / "caption.txt";
        const std::string command = "exiftool -b -XMP-dc:Description " + testing::shell_quote(dir / "a" / "A.xmp") +
                                    " > " + testing::shell_quote(out);
        EXPECT_EQ(std::system(command.c_str()), 0);
        return testing::read_file(out);
    };
    ASSERT_EQ(stored_caption(), caption) << "ExifTool reads the value as written";

    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const QString shown = row(*app, "description").value;
    EXPECT_LE(shown.toUtf8().size(), static_cast<qsizetype>(rules::longest_edited_value));
    EXPECT_TRUE(caption.starts_with(shown.toStdString()));
    EXPECT_EQ(row(*app, "description").value_note.toStdString(),
              "12 MB \u00b7 too long to edit here: its beginning is shown, and it is kept as it is");
    EXPECT_TRUE(row(*app, "title").value_note.isEmpty());

    // The part shown is no edit, nor is a text reaching the field; another field's save leaves it alone.
    loupe.field_edited(row_of(*app, "description"), shown + QStringLiteral("x"));
    EXPECT_EQ(loupe.unsaved_count(), 0);
    loupe.field_edited(row_of(*app, "title"), QStringLiteral("Harbour"));
    EXPECT_EQ(loupe.unsaved_count(), 1);
    loupe.save_metadata();
    read_back(dir / "a" / "A.xmp", "title", "Harbour");
    EXPECT_TRUE(stored_caption() == caption) << "the caption is kept byte for byte";
    EXPECT_FALSE(settings->recent_values.contains("description"));
}

// A sidecar another program left that is not XML, and one that may not be replaced: the status row leads
// with ExifTool's reason, the cell goes back to the rating the files hold, and the editor's edit counts as
// unsaved again.
TEST_F(AppEditorTest, AFailedSaveSaysWhyAndShowsWhatTheFileHolds) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    ASSERT_EQ(
        std::system(
            ("exiftool -q -overwrite_original -XMP-xmp:Rating=2 " + testing::shell_quote(dir / "a" / "A.JPG")).c_str()),
        0);
    testing::write_file(dir / "a" / "A.xmp", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF>");
    testing::write_rated_sidecar(dir / "a" / "B.xmp", 3);
    const testing::ImmutablePath locked(dir / "a" / "B.xmp");
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    browser().set_sort_index(1);  // by name
    browser().view_options_changed();
    const auto& items = app->sheets().front().items;
    ASSERT_EQ(items[0].rating, 2);
    const std::string couldnt = "Couldn't save metadata to " + (dir / "a").string();
    const auto status_starts = [&](const std::string& text) {
        return process_until([&] { return window_state().status_text().toStdString().starts_with(text); }, 20000);
    };

    app->browser_window().set_rating({0}, 4);
    EXPECT_EQ(items[0].rating, 4);  // at once
    EXPECT_TRUE(status_starts(couldnt + "/A.xmp: exiftool: Warning: XMP format error (no closing tag for "
                                        "x:xmpmeta); Error: Format error in file; 0 image files updated"))
        << window_state().status_text().toStdString();
    EXPECT_TRUE(process_until([&] { return items[0].rating == 2; }, 20000)) << "the photo's own rating again";
    EXPECT_TRUE(process_until([&] { return cell(0, 0).rating == 2; }, 20000));

    // The loupe's save: the title stays typed and counts as unsaved, as the file does not hold it.
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    loupe.field_edited(row_of(*app, "title"), QStringLiteral("Harbour"));
    loupe.save_metadata();
    EXPECT_EQ(loupe.unsaved_count(), 0);
    EXPECT_TRUE(process_until([&] { return loupe.unsaved_count() == 1; }, 20000));
    EXPECT_EQ(row(*app, "title").value, QStringLiteral("Harbour"));
    loupe.revert_edits();
    EXPECT_EQ(row(*app, "title").value, QString());

    if (!locked.set()) GTEST_SKIP() << "an immutable sidecar needs chattr on this file system, as root";
    app->browser_window().set_rating({1}, 5);
    EXPECT_TRUE(status_starts(couldnt + "/B.xmp: exiftool: Error renaming temporary file to "))
        << window_state().status_text().toStdString();
    EXPECT_TRUE(process_until([&] { return items[1].rating == 3; }, 20000)) << "the sidecar's rating again";
    EXPECT_EQ(testing::xmp_tags_of(dir, dir / "a" / "B.xmp").value("Rating", 0), 3);
}

// A mark given in the sheet follows the editor's rule: a sidecar with the read-only attribute (mode 444,
// which ExifTool would replace, root or not) is left as it is, the refusal is said as a failed save is and
// the cells show what the file holds again; a writable sidecar beside it takes the same keys.
TEST_F(AppEditorTest, TheSheetsMarksLeaveAReadOnlySidecarAsItIsAndSaySo) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    const fs::path locked = dir / "a" / "A.xmp";
    testing::write_rated_sidecar(locked, 3);
    testing::write_rated_sidecar(dir / "a" / "B.xmp", 1);
    const std::string held = testing::read_file(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    browser().set_sort_index(1);  // by name
    browser().view_options_changed();
    const auto& items = app->sheets().front().items;
    ASSERT_EQ(items[0].rating, 3);
    const std::string refused = "Couldn't save metadata to " + locked.string() +
                                ": read-only: this sidecar can't be written";
    const auto key = [&](const char* name, bool control) {
        return browser().key_pressed(QString::fromUtf8(name), control, false);
    };
    struct Case {
        const char* what;
        const char* key;
        bool control;
    };
    for (const Case& c : {Case{"a rating", "5", false}, Case{"a label", "2", true}}) {
        SCOPED_TRACE(c.what);
        window_state().set_status_text(QString());
        app->browser_window().click_select(0, false, false);
        ASSERT_TRUE(key(c.key, c.control));
        EXPECT_TRUE(status_is(refused)) << window_state().status_text().toStdString();
        EXPECT_TRUE(process_until([&] { return items[0].rating == 3 && items[0].color_label == 0; }, 20000))
            << "what the sidecar holds again";
        EXPECT_TRUE(process_until([&] { return cell(0, 0).rating == 3 && cell(0, 0).color_label == 0; }, 20000));
        app->browser_window().click_select(1, false, false);
        ASSERT_TRUE(key(c.key, c.control));
    }
    app->xmp_writer()->flush();
    EXPECT_EQ(testing::read_file(locked), held);
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto written = testing::xmp_tags_of(dir, dir / "a" / "B.xmp");
    EXPECT_EQ(written.value("Rating", 0), 5);
    EXPECT_EQ(written.value("Label", ""), "Yellow");
}

TEST_F(AppEditorTest, GroupsCopyPasteAndTheSlateOfARecording) {
    ASSERT_TRUE(pool);
    fs::create_directories(dir / "a");
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i sine=f=440:d=1", dir / "a" / "T001.WAV"));
    fs::copy_file(dir / "a" / "T001.WAV", dir / "a" / "T002.WAV");
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const auto& rows = loupe.metadata_fields().rows();
    EXPECT_EQ(rows[0].section, QStringLiteral("Production"));
    EXPECT_EQ(rows[0].note, QStringLiteral("from file \u00B7 saved to sidecar"));

    const int take = row_of(*app, "slate_take");
    EXPECT_EQ(loupe.formatted_field_value(take, QStringLiteral("12a3")), QStringLiteral("123"));
    loupe.field_edited(take, QStringLiteral("4b"));
    loupe.field_accepted(row_of(*app, "slate_scene"), QStringLiteral("4"));
    loupe.field_accepted(row_of(*app, "title"), QStringLiteral("Dawn"));
    EXPECT_EQ(row(*app, "slate_take").value, QStringLiteral("4"));
    EXPECT_TRUE(row(*app, "slate_scene").pairs_with_next);
    EXPECT_TRUE(row(*app, "slate_take").hidden) << "on the scene's line";
    // A yes/no field shows its normal form.
    loupe.field_accepted(row_of(*app, "good_take"), QStringLiteral("yes"));
    EXPECT_EQ(row(*app, "good_take").value, QStringLiteral("True"));
    EXPECT_TRUE(row(*app, "good_take").is_boolean);

    // Closing a group rewrites only its rows.
    const int header = static_cast<int>(app->sidecar_editor().field_row_keys().size()) -
                       5;  // the last group: four fields
    ASSERT_FALSE(app->sidecar_editor().field_row_keys()[header]);
    const bool was_open = rows[header].expanded;
    loupe.field_group_toggled(header);
    EXPECT_NE(rows[header].expanded, was_open);
    EXPECT_NE(rows[header + 1].shown, was_open);
    loupe.field_group_toggled(header + 1);  // a field row: nothing
    EXPECT_NE(rows[header].expanded, was_open);

    EXPECT_FALSE(loupe.can_paste());
    loupe.copy_fields();
    EXPECT_TRUE(loupe.can_paste());
    loupe.save_metadata();
    EXPECT_EQ(app->sheets()[0].items[0].slate_scene, std::optional<std::string>("4"));
    EXPECT_EQ(app->sheets()[0].items[0].slate_take, std::optional<std::string>("4"));
    EXPECT_EQ(app->sheets()[0].items[0].good_take, std::optional<bool>(true));

    app->loupe().open_in_loupe(1);
    ASSERT_TRUE(sidecar_read(*app));
    loupe.field_accepted(row_of(*app, "slate_scene"), QStringLiteral("7"));
    loupe.field_accepted(row_of(*app, "headline"), QStringLiteral("Noon"));
    loupe.paste_fields();
    EXPECT_EQ(row(*app, "slate_scene").value, QStringLiteral("7")) << "the slate stays the item's own";
    EXPECT_EQ(row(*app, "title").value, QStringLiteral("Dawn"));
    EXPECT_EQ(row(*app, "headline").value, QString()) << "absent from the copy: emptied";
    EXPECT_EQ(app->sidecar_editor().open_groups().contains("copyright"), !was_open) << "groups outlive the item";
}

TEST_F(AppEditorTest, ADeletedItemTakesItsEditsAlongAndTheExitSavesTheOthers) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    loupe.field_accepted(row_of(*app, "title"), QStringLiteral("Gone"));
    app->browser_window().delete_files(app->sheets()[0].id, {0}, false);
    EXPECT_FALSE(app->sidecar_editor().editor());
    ASSERT_TRUE(process_until([&] { return !fs::exists(dir / "a" / "A.JPG"); }, 20000));
    app->on_exit();
    EXPECT_FALSE(fs::exists(dir / "a" / "A.xmp")) << "the edit of a deleted item is not written";

    show_metadata(*app, 0);  // B now
    loupe.field_accepted(row_of(*app, "title"), QStringLiteral("Kept"));
    app->on_exit();
    EXPECT_FALSE(app->sidecar_editor().editor());
    EXPECT_EQ(read_back(dir / "a" / "B.xmp", "title", "Kept").at("title"), "Kept");
}

TEST_F(AppEditorTest, AReadOnlyFolderShowsTheNoteAndSavesNothing) {
    ASSERT_TRUE(pool);
    if (!testing::running_as_root()) GTEST_SKIP() << "a read-only bind mount needs root";
    const fs::path media = dir / "media";
    const fs::path view = dir / "view";
    ASSERT_TRUE(make_jpegs(media, {"A.JPG"}));
    const testing::ReadOnlyBind bind(media, view);
    ASSERT_TRUE(bind.ok());
    const auto app = build(pool);
    app->browser_window().open_folder(view, false);
    ASSERT_TRUE(loaded(*app));
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    EXPECT_TRUE(loupe.sidecar_read_only());
    const int keywords = row_of(*app, "keywords");
    EXPECT_TRUE(loupe.keyword_text_edited(keywords, QStringLiteral("sunset,")));  // taken, but refused
    EXPECT_TRUE(row(*app, "keywords").keywords.isEmpty());
    loupe.field_accepted(row_of(*app, "scene"), QStringLiteral("dawn"));  // typed values still count
    EXPECT_EQ(loupe.unsaved_count(), 1);
    loupe.save_metadata();
    app->sidecar_editor().flush_metadata_edits();
    app->on_exit();  // the writer has done everything queued
    EXPECT_FALSE(fs::exists(media / "A.xmp"));
    EXPECT_TRUE(settings->recent_values.empty());
}

TEST_F(AppEditorTest, WhileExifToolStartsTheEditorIsEmptyAndReadOnly) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    write_keywords(dir / "a" / "A.xmp", {"day"});
    const auto starting = std::make_shared<exiftool::ExifToolCell>();
    const auto app = build(starting, std::chrono::milliseconds(50));
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    show_metadata(*app, 0);
    EXPECT_TRUE(app->loupe().loupe_window().sidecar_read_only());
    EXPECT_TRUE(row(*app, "keywords").keywords.isEmpty());
    starting->mark_unavailable();
}

TEST_F(AppEditorTest, SaveToAllSelectedMergesTheKeywordsAndCountsTheReadOnlyOne) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG", "D.JPG", "E.JPG"}));
    write_keywords(dir / "a" / "A.xmp", {"day"});
    write_keywords(dir / "a" / "B.xmp", {"day", "crew"});
    write_keywords(dir / "a" / "D.xmp", {"day"});
    fs::permissions(dir / "a" / "D.xmp", fs::perms::owner_write, fs::perm_options::remove);
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    for (const int position : {0, 1, 2, 3}) app->browser_window().click_select(position, false, true);  // E stays out
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const int keywords = row_of(*app, "keywords");

    loupe.save_metadata_to_selected();  // nothing changed: nothing at all
    EXPECT_TRUE(settings->recent_values.empty());

    loupe.keyword_removed(keywords, 0);
    loupe.keywords_entered(keywords, QStringLiteral("night"));
    loupe.save_metadata_to_selected();
    ASSERT_TRUE(status_is("Metadata saved to 3 files; 1 couldn't be written (read-only)."));
    EXPECT_EQ(loupe.unsaved_count(), 0);
    EXPECT_EQ(read_back(dir / "a" / "A.xmp", "keywords", "night").at("keywords"), "night");
    EXPECT_EQ(read_back(dir / "a" / "B.xmp", "keywords", "crew; night").at("keywords"), "crew; night");
    EXPECT_EQ(read_back(dir / "a" / "C.xmp", "keywords", "night").at("keywords"), "night");
    EXPECT_EQ(read_back(dir / "a" / "D.xmp", "keywords", "day").at("keywords"), "day");
    EXPECT_FALSE(fs::exists(dir / "a" / "E.xmp"));
}

TEST_F(AppEditorTest, SaveToAllSelectedCountsTheWritesThatSucceededAndKeepsAFailureInView) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG"}));
    fs::create_directories(dir / "a" / "B.xmp");  // takes the probe's file, but no sidecar can be written there
    const auto app = build(pool);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    for (const int position : {0, 1, 2}) app->browser_window().click_select(position, false, true);
    show_metadata(*app, 0);
    app->loupe().loupe_window().field_accepted(row_of(*app, "title"), QStringLiteral("Dawn"));
    app->loupe().loupe_window().save_metadata_to_selected();
    const std::string failure = "Couldn't save metadata to " + (dir / "a" / "B.xmp").string() + ": ";
    ASSERT_TRUE(process_until(
        [&] {
            return window_state().status_text().toStdString().find("Metadata saved to 2 files. " + failure) !=
                   std::string::npos;
        },
        20000))
        << window_state().status_text().toStdString();
    EXPECT_EQ(read_back(dir / "a" / "C.xmp", "title", "Dawn").at("title"), "Dawn");
}

TEST_F(AppEditorTest, SaveToAllSelectedWaitsForAStartingExifToolAndWithoutOneChangesNothing) {
    ASSERT_TRUE(pool);
    fs::create_directories(dir / "a");
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=s=64x48:d=1 -pix_fmt yuv420p", dir / "a" / "C001.MOV"));
    fs::copy_file(dir / "a" / "C001.MOV", dir / "a" / "C002.MOV");
    fs::copy_file(dir / "a" / "C001.MOV", dir / "a" / "C003.MOV");
    const auto starting = std::make_shared<exiftool::ExifToolCell>();
    const auto app = build(starting, std::chrono::milliseconds(100));
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    for (const int position : {0, 1, 2}) app->browser_window().click_select(position, false, true);
    show_metadata(*app, 0);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    ASSERT_TRUE(loupe.sidecar_read_only()) << "while ExifTool starts";
    loupe.field_accepted(row_of(*app, "slate_scene"), QStringLiteral("12"));

    // No ExifTool within the wait: the other clips are neither written nor changed in memory.
    loupe.save_metadata_to_selected();
    ASSERT_TRUE(
        status_is("Metadata saved to 0 files; 1 couldn't be written (read-only); 2 files not saved: "
                  "metadata unavailable (exiftool not running)."));
    for (const std::size_t item : {0u, 1u, 2u}) EXPECT_FALSE(app->sheets()[0].items[item].slate_scene) << item;

    // One that comes up in time: the task merges the edit once it is there.
    loupe.save_metadata_to_selected();
    ASSERT_TRUE(starting->set(pool->get()));
    ASSERT_TRUE(status_is("Metadata saved to 2 files; 1 couldn't be written (read-only)."));
    EXPECT_FALSE(app->sheets()[0].items[0].slate_scene) << "the edited clip's sidecar was not written";
    for (const std::size_t item : {1u, 2u}) EXPECT_EQ(app->sheets()[0].items[item].slate_scene, "12") << item;
    EXPECT_EQ(read_back(dir / "a" / "C002.xmp", "slate_scene", "12").at("slate_scene"), "12");
    EXPECT_FALSE(fs::exists(dir / "a" / "C001.xmp"));
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
