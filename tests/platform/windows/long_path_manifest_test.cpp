// Every Windows executable of the build carries the manifest that declares it long-path aware, so that a
// call outside the "\\?\" form does not stop at 260 characters on Windows. This test's own program and the
// ingest driver are read as the system reads them: manifest resource 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/utf8_path.h"
#include "platform/xml_tree.h"

namespace reelwarden::platform {
namespace {

std::optional<std::string> manifest_of(HMODULE module) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

const XmlElement* child(const XmlElement& parent, std::string_view name) {
    for (const XmlElement& each : parent.children)
        if (each.name == name) return &each;
    return nullptr;
}

// The text of assembly/application/windowsSettings/longPathAware; none where an element is missing.
std::optional<std::string> long_path_aware(const std::string& manifest) {
    const auto root = parse_xml(manifest);
    if (!root || root->name != "assembly") return std::nullopt;
    const XmlElement* element = &*root;
    for (const char* name : {"application", "windowsSettings", "longPathAware"})
        if (!(element = child(*element, name))) return std::nullopt;
    return element->text;
}

TEST(WindowsManifest, ExecutablesAreLongPathAware) {
    const auto own = manifest_of(GetModuleHandleW(nullptr));
    ASSERT_TRUE(own) << "this test's program has no manifest";
    EXPECT_EQ(long_path_aware(*own), "true") << *own;

    const std::wstring driver = base::path_from_utf8(INGEST_RUN).wstring();
    HMODULE image = LoadLibraryExW(driver.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(image, nullptr) << "cannot read " << INGEST_RUN;
    const auto shipped = manifest_of(image);
    FreeLibrary(image);
    ASSERT_TRUE(shipped) << INGEST_RUN << " has no manifest";
    EXPECT_EQ(long_path_aware(*shipped), "true") << *shipped;
}

}  // namespace
}  // namespace reelwarden::platform
