#include "platform/graphics_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

struct DeviceCase {
    std::string what;
    std::vector<std::string> nodes;     // files made under the device folder
    std::vector<std::string> dangling;  // links to nothing: nodes that cannot be opened
    bool present;
};

// Each case a device folder made of plain files and links, as the kernel's nodes would lie there.
TEST(GraphicsDevice, FoundFromTheNodesUnderTheDeviceFolder) {
    const std::vector<DeviceCase> cases{
        {"a render node", {"dri/renderD128"}, {}, true},
        {"a card node alone", {"dri/card0"}, {}, true},
        {"NVIDIA's control node", {"nvidiactl"}, {}, true},
        {"no dri folder", {"null"}, {}, false},
        {"a dri folder of other nodes", {"dri/by-path/x", "dri/controlD64"}, {}, false},
        {"a render node that cannot be opened", {}, {"dri/renderD128"}, false},
        {"one usable among unusable", {"dri/renderD129"}, {"dri/renderD128"}, true},
    };
    for (const DeviceCase& device : cases) {
        testing::TempDir devices;
        for (const std::string& node : device.nodes) {
            std::filesystem::create_directories((devices / node).parent_path());
            std::ofstream(devices / node).put('\0');
        }
        for (const std::string& node : device.dangling) {
            std::filesystem::create_directories((devices / node).parent_path());
            std::filesystem::create_symlink(devices / "gone", devices / node);
        }
        EXPECT_EQ(graphics_device_present_under(devices.path()), device.present) << device.what;
    }
}

}  // namespace
}  // namespace reelwarden::platform
