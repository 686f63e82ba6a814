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
    std::filesystem::path sidecar(const char* name, const std::string& assignments) {
        const auto path = dir / name;
        EXPECT_EQ(std::system(("exiftool -q " + assignments + " " + quote(path)).c_str()), 0);
        return path;
    }

    FieldMap read(const std::filesystem::path& path) {
        auto fields = read_file_fields(*pool, path);
        EXPECT_TRUE(fields) << (fields ? "" : exiftool::describe(fields.error()));
        return fields.value_or(FieldMap{});
    }
};

}  // namespace

TEST_F(SidecarFields, OnlyExistingSidecarsReachExifTool) {
    const auto before = pool->last_command_number();
    auto none = read_sidecar_fields(*pool, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(read(dir / "missing.xmp"), FieldMap{});
    EXPECT_EQ(pool->last_command_number(), before);

    const std::filesystem::path paths[] = {sidecar("a.xmp", "'-XMP-dc:Title=First'"), dir / "missing.xmp", dir.path()};
    const auto maps = read_sidecar_fields(*pool, paths);
    ASSERT_TRUE(maps) << exiftool::describe(maps.error());
    EXPECT_EQ(*maps, (std::vector<FieldMap>{{{"title", "First"}}, {}, {}}));
    EXPECT_EQ(pool->last_command_number(), before + 2);  // the content and the slate, for one file
}

TEST_F(SidecarFields, ScenesOfTheSlateAndOfIptcStayApart) {
    const auto path = sidecar("s.xmp",
                              "'-XMP-iptcCore:Scene=012000' '-XMP-xmpDM:Scene=12A' '-XMP-xmpDM:TakeNumber= ' "
                              "'-XMP-xmpDM:Good=true' '-XMP-photoshop:Urgency=5'");
    EXPECT_EQ(read(path),
              (FieldMap{{"good_take", "True"}, {"scene", "012000"}, {"slate_scene", "12A"}, {"urgency", "5"}}));
}

TEST_F(SidecarFields, KeywordsCombineFlatAndHierarchicalSubjects) {
    const auto path = sidecar("k.xmp",
                              "'-XMP-dc:Subject=Places' '-XMP-dc:Subject=Portrait' "
                              "'-XMP-lr:HierarchicalSubject=Places|France|Paris'");
    EXPECT_EQ(read(path), (FieldMap{{"keywords", "Places|France|Paris; Portrait"}}));
    EXPECT_EQ(read(sidecar("c.xmp", "'-XMP-dc:Subject=Paris, France'")), (FieldMap{{"keywords", "Paris, France;"}}));
}

TEST_F(SidecarFields, ListEntryWithACommaStaysOneEntry) {
    const auto path = sidecar("p.xmp",
                              "'-XMP-iptcExt:PersonInImage=Doe, Jane' '-XMP-dc:Creator=A' '-XMP-dc:Creator=B'");
    const FieldMap fields = read(path);
    EXPECT_EQ(fields, (FieldMap{{"creator", "A; B"}, {"persons", "Doe, Jane;"}}));

    // Written back as read, the person is still one entry.
    const auto copy = dir / "copy.xmp";
    ASSERT_TRUE(pool->write_tags(copy, build_field_writes(fields), false));
    EXPECT_EQ(read(copy), fields);
    const auto out = dir / "persons.json";
    ASSERT_EQ(std::system(("exiftool -j -PersonInImage " + quote(copy) + " > " + quote(out)).c_str()), 0);
    EXPECT_NE(rt::read_file(out).find("\"PersonInImage\": \"Doe, Jane\""), std::string::npos) << rt::read_file(out);
}
