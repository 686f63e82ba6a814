/*
 * Tests how sidecars become field maps and how those maps survive being written back.
 * read_sidecar_fields takes a list of paths and returns one map per path in the same order;
 * read_file_fields does it for a single file. Several tests close the circle by passing a map
 * through build_field_writes and the pool's write_tags and then reading the file again. The rules
 * at stake are the ones that could lose a user's data: other languages, commas inside entries and
 * tags that share a name.
 */
#include "xmp/sidecar_fields.h"

#include <gtest/gtest.h>

#include "support/real_exiftool.h"

using namespace reelwarden;
using namespace reelwarden::xmp;
namespace rt = reelwarden::testing;

namespace {

std::string quote(const std::filesystem::path& path) { return rt::shell_quote(path); }

class SidecarFields : public rt::RealExifTool {
protected:
    // The assignments go into the shell command as they are, so callers put each one in single
    // quotes. EXPECT is used because gtest's ASSERT macros work only in functions that return
    // void.
    std::filesystem::path sidecar(const char* name, const std::string& assignments) {
        const auto path = dir / name;
        EXPECT_EQ(std::system(("exiftool -q " + assignments + " " + quote(path)).c_str()), 0);
        return path;
    }

    // A failed read is recorded as a test failure and gives an empty map, so the caller can go on
    // comparing.
    FieldMap read(const std::filesystem::path& path) {
        auto fields = read_file_fields(*pool, path);
        EXPECT_TRUE(fields) << (fields ? "" : exiftool::describe(fields.error()));
        return fields.value_or(FieldMap{});
    }
};

}  // namespace

TEST_F(SidecarFields, OnlyExistingSidecarsReachExifTool) {
    // Neither an empty list nor a missing file may cost a command.
    const auto before = pool->last_command_number();
    auto none = read_sidecar_fields(*pool, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(read(dir / "missing.xmp"), FieldMap{});
    EXPECT_EQ(pool->last_command_number(), before);

    // The missing file and the folder keep their places in the result as empty maps; callers can
    // match maps to paths by index.
    const std::filesystem::path paths[] = {sidecar("a.xmp", "'-XMP-dc:Title=First'"), dir / "missing.xmp", dir.path()};
    const auto maps = read_sidecar_fields(*pool, paths);
    ASSERT_TRUE(maps) << exiftool::describe(maps.error());
    EXPECT_EQ(*maps, (std::vector<FieldMap>{{{"title", "First"}}, {}, {}}));
    EXPECT_EQ(pool->last_command_number(), before + 2);  // the content and the slate, for one file
}

TEST_F(SidecarFields, ScenesOfTheSlateAndOfIptcStayApart) {
    // Both tags are called Scene and differ by group alone, so they must end up under separate
    // keys, scene and slate_scene. The blank take number gives no field, and "true" is read in its
    // normal form, True.
    const auto path = sidecar("s.xmp",
                              "'-XMP-iptcCore:Scene=012000' '-XMP-xmpDM:Scene=12A' '-XMP-xmpDM:TakeNumber= ' "
                              "'-XMP-xmpDM:Good=true' '-XMP-photoshop:Urgency=5'");
    EXPECT_EQ(read(path),
              (FieldMap{{"good_take", "True"}, {"scene", "012000"}, {"slate_scene", "12A"}, {"urgency", "5"}}));
}

TEST_F(SidecarFields, KeywordsCombineFlatAndHierarchicalSubjects) {
    // Places is already a level of the path and is dropped from the result; Portrait stands alone
    // and is kept.
    const auto path = sidecar("k.xmp",
                              "'-XMP-dc:Subject=Places' '-XMP-dc:Subject=Portrait' "
                              "'-XMP-lr:HierarchicalSubject=Places|France|Paris'");
    EXPECT_EQ(read(path), (FieldMap{{"keywords", "Places|France|Paris; Portrait"}}));
    // One subject with a comma comes back with a closing semicolon. Without it, the next write
    // would split it into Paris and France.
    EXPECT_EQ(read(sidecar("c.xmp", "'-XMP-dc:Subject=Paris, France'")), (FieldMap{{"keywords", "Paris, France;"}}));
}

namespace {

// A sidecar as an editor that writes captions in several languages leaves one: each of `tags` in the
// default language ("Default <tag>"), German and French.
void write_multilingual_sidecar(const std::filesystem::path& file, std::span<const std::string_view> tags) {
    std::string properties;
    // The default text contains the property's own name, so a value that lands under the wrong
    // field is noticed.
    for (const std::string_view tag : tags)
        properties += fmt::format(
            "<{0}><rdf:Alt><rdf:li xml:lang=\"x-default\">Default {0}</rdf:li>"
            "<rdf:li xml:lang=\"de-DE\">Deutsche Beschreibung</rdf:li>"
            "<rdf:li xml:lang=\"fr-FR\">L\u00e9gende fran\u00e7aise</rdf:li></rdf:Alt></{0}>",
            tag);
    // A prefix used in `tags` has to be declared here, or the XML is not valid.
    rt::write_file(file,
                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                   "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                   "xmlns:xmpRights=\"http://ns.adobe.com/xap/1.0/rights/\" "
                   "xmlns:Iptc4xmpCore=\"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/\">" +
                       properties + "</rdf:Description></rdf:RDF></x:xmpmeta>\n");
}

}  // namespace

TEST_F(SidecarFields, AnEditOfTheDefaultLanguageKeepsTheOtherLanguages) {
    struct Case {
        std::string_view key;
        std::string_view property;  // in the sidecar
        std::string_view name;      // ExifTool's
    };
    // Each row ties together the three names of one field: its key in a FieldMap, its XML property
    // and the name under which exiftool reports it.
    const Case cases[] = {{"description", "dc:description", "Description"},
                          {"title", "dc:title", "Title"},
                          {"copyright", "dc:rights", "Rights"},
                          {"usage_terms", "xmpRights:UsageTerms", "UsageTerms"},
                          {"alt_text", "Iptc4xmpCore:AltTextAccessibility", "AltTextAccessibility"},
                          {"ext_description", "Iptc4xmpCore:ExtDescrAccessibility", "ExtDescrAccessibility"}};
    std::vector<std::string_view> properties;
    for (const Case& c : cases) properties.push_back(c.property);
    const auto edited = dir / "edited.xmp";
    const auto cleared = dir / "cleared.xmp";
    // Two equal files, because changing a text and clearing it are separate ways to lose the
    // translations.
    write_multilingual_sidecar(edited, properties);
    write_multilingual_sidecar(cleared, properties);

    const FieldMap fields = read(edited);
    FieldMap changed;
    FieldMap emptied;
    for (const Case& c : cases) {
        // Reading must return the default-language text alone. The loop also builds both edits
        // from it, for example "Default dc:title edited" and an empty text.
        ASSERT_EQ(fields.at(std::string(c.key)), fmt::format("Default {}", c.property)) << c.key;
        changed[std::string(c.key)] = fields.at(std::string(c.key)) + " edited";
        emptied[std::string(c.key)] = "";
    }
    ASSERT_TRUE(pool->write_tags(edited, build_field_writes(changed), false));
    ASSERT_TRUE(pool->write_tags(cleared, build_field_writes(emptied), false));

    const nlohmann::json after_edit = rt::xmp_tags_of(dir, edited);
    const nlohmann::json after_clear = rt::xmp_tags_of(dir, cleared);
    for (const Case& c : cases) {
        const std::string name(c.name);
        EXPECT_EQ(after_edit.value(name, ""), fmt::format("Default {} edited", c.property)) << after_edit.dump();
        // Clearing removes the default entry itself, yet the German and French entries checked
        // below remain.
        EXPECT_FALSE(after_clear.contains(name)) << after_clear.dump();
        for (const nlohmann::json* after : {&after_edit, &after_clear}) {
            EXPECT_EQ(after->value(name + "-de-DE", ""), "Deutsche Beschreibung") << after->dump();
            EXPECT_EQ(after->value(name + "-fr-FR", ""), "L\u00e9gende fran\u00e7aise") << after->dump();
        }
    }
}

TEST_F(SidecarFields, ListEntryWithACommaStaysOneEntry) {
    const auto path = sidecar("p.xmp",
                              "'-XMP-iptcExt:PersonInImage=Doe, Jane' '-XMP-dc:Creator=A' '-XMP-dc:Creator=B'");
    const FieldMap fields = read(path);
    // The two creators are joined by "; " and need no closing semicolon; the single person with a
    // comma does.
    EXPECT_EQ(fields, (FieldMap{{"creator", "A; B"}, {"persons", "Doe, Jane;"}}));

    // Written back as read, the person is still one entry.
    const auto copy = dir / "copy.xmp";
    // copy.xmp doesn't exist before this write, so what is read next comes from these fields
    // alone.
    ASSERT_TRUE(pool->write_tags(copy, build_field_writes(fields), false));
    EXPECT_EQ(read(copy), fields);
    const auto out = dir / "persons.json";
    ASSERT_EQ(std::system(("exiftool -j -PersonInImage " + quote(copy) + " > " + quote(out)).c_str()), 0);
    // This looks at exiftool's own JSON, past the field reader: one person is a plain string
    // there, while a split name would be an array.
    EXPECT_NE(rt::read_file(out).find("\"PersonInImage\": \"Doe, Jane\""), std::string::npos) << rt::read_file(out);
}
