#include "desktop/qt_text.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace reelwarden::desktop {
namespace {

namespace fs = std::filesystem;

// Text crosses as UTF-8; a byte that is not UTF-8 shows as U+FFFD, exactly as the core's display text has it.
TEST(QtText, TextCrossesAsUtf8AndShowsBadBytesAsTheCoreDoes) {
    for (const std::string bytes :
         {"Tournage \xC3\xA9t\xC3\xA9",
          "a\xE9"
          "b",
          "\xE2\x82", "\xE2\x82x", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80", "\xFF\xFE", "ok\xF4\x90\x80\x80", ""}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const QString shown = desktop::qt_text(bytes);
        EXPECT_EQ(desktop::utf8_text(shown), base::text::to_display(bytes));
        EXPECT_EQ(desktop::qt_path_text(fs::path(bytes)), shown);
    }
    EXPECT_EQ(desktop::qt_text("Tournage \xC3\xA9t\xC3\xA9"), QStringLiteral("Tournage été"));
}

// A file URL keeps every byte of the path; for UTF-8 paths it is the toolkit's own URL of the path.
TEST(QtText, FileUrlsKeepEveryByteOfThePath) {
    struct Case {
        fs::path path;
        QByteArray url;
    };
    for (const Case& c :
         {Case{"/media/A001/CLIP 1.MOV", "file:///media/A001/CLIP%201.MOV"},
          Case{"/media/Tournage \xC3\xA9t\xC3\xA9/a#b?%.mov", "file:///media/Tournage%20%C3%A9t%C3%A9/a%23b%3F%25.mov"},
          Case{"/media/Tournage \xE9t\xE9/a#b.mov", "file:///media/Tournage%20%E9t%E9/a%23b.mov"},
          Case{"/media/\xFF", "file:///media/%FF"}}) {
        SCOPED_TRACE(testing::PrintToString(c.path.string()));
        const QUrl url = desktop::file_url(c.path);
        EXPECT_EQ(url.toEncoded(), c.url);
        EXPECT_EQ(desktop::path_of_file_url(url), c.path);
        if (base::text::is_valid_utf8(c.path.string())) {
            EXPECT_EQ(url, QUrl::fromLocalFile(QString::fromStdString(c.path.string())));
        }
    }
    EXPECT_TRUE(desktop::file_url(fs::path()).isEmpty());
}

}  // namespace
}  // namespace reelwarden::desktop
