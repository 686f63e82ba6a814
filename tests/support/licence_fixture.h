#pragma once
// A small licence list with the ties the entry order and the search must break.
#include "about_window/licence_notices.h"

namespace reelwarden::testing {

inline about_window::LicenceNotices licence_fixture() {
    using about_window::Licence;
    using about_window::LicenceText;
    return about_window::LicenceNotices{
        .licences =
            {
                // total 2, tied with BSD-3-Clause and ahead of it in the document
                Licence{.id = "Apache-2.0",
                        .name = "Apache License 2.0",
                        .texts = {LicenceText{"Apache text A", {"openssl 3.0.11"}},
                                  LicenceText{"Apache text B", {"openssl 3.0.9"}}}},
                Licence{.id = "BSD-3-Clause",
                        .name = "BSD 3-Clause",
                        .texts = {LicenceText{"BSD long text", {"zeta 1"}}, LicenceText{"BSD text", {"alpha 2"}}}},
                // total 6 with three names; the two texts of 3 components tie, the shorter one shows
                Licence{.id = "MIT",
                        .name = "MIT License",
                        .texts = {LicenceText{"MIT longer text", {"fmtlib 9.1.0", "spdlog 1.10.0", "spdlog 1.11"}},
                                  LicenceText{"MIT text", {"fmtlib 9.1.0", "lcms2 2.14", "lcms2"}}}},
                // total 1
                Licence{.id = "Zlib",
                        .name = "zlib License",
                        .texts = {LicenceText{"Zlib\r\ntext  \n\n", {"zlib 1.2.13"}}}},
                // no texts at all
                Licence{.id = "curl", .name = "curl License", .texts = {}},
            },
        .toolkit_components = {"qt 6.4.2", "qt6-base 6.4.2+dfsg", "qt6-declarative 6.4.2+dfsg"},
    };
}

}  // namespace reelwarden::testing
