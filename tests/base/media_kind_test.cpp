/*
 * Runs a table of path texts through media_kind_of_path and compares each answer with the expected
 * kind, or with nullopt where the text names no known medium. Nothing is written to disk, so the
 * text alone decides. The rows fix that letter case is ignored, that the last extension counts and
 * that a name needs something before its dot.
 */
#include "base/media_kind.h"

#include <gtest/gtest.h>

using reelwarden::base::media_kind_of_path;
using reelwarden::base::MediaKind;

// The part after the last dot decides: "take.final.wav" is audio, while "archive.wav.zip" and
// "a.cr3.xmp" are nothing, although a known extension stands earlier in the name.
TEST(MediaKind, ByExtension) {
    struct Case {
        const char* path;
        // Left empty for paths that must not be recognised, which keeps "no kind" apart from a
        // wrong kind.
        std::optional<MediaKind> kind;
    };
    // The nullopt rows are rules too: a.tif and a.flac are not recognised, so adding either
    // extension means changing its row here.
    const Case cases[] = {
        {"C001.MXF", MediaKind::Video},
        {"c001.mxf", MediaKind::Video},
        {"IMG_0001.JPEG", MediaKind::Jpeg},
        {"a.jpg", MediaKind::Jpeg},
        {"A001.braw", MediaKind::Video},
        {"clip.M2TS", MediaKind::Video},
        {"DSC1.ARW", MediaKind::Raw},
        {"x.cr2", MediaKind::Raw},
        {"x.nef", MediaKind::Raw},
        {"GOPR.GPR", MediaKind::Raw},
        // The raws of today's cameras, whatever the letter case the camera writes.
        {"IMG_0001.CR3", MediaKind::Raw},
        {"crw_0001.crw", MediaKind::Raw},
        {"DSCF0001.RAF", MediaKind::Raw},
        {"P1010001.ORF", MediaKind::Raw},
        {"P1000001.RW2", MediaKind::Raw},
        {"L1000001.DNG", MediaKind::Raw},
        {"IMGP0001.PEF", MediaKind::Raw},
        {"SAM_0001.SRW", MediaKind::Raw},
        {"DSCN0001.NRW", MediaKind::Raw},
        {"B0000001.3FR", MediaKind::Raw},
        {"CF000001.IIQ", MediaKind::Raw},
        {"SDIM0001.X3F", MediaKind::Raw},
        {"_DSC0001.ERF", MediaKind::Raw},
        {"x.fff", MediaKind::Raw},
        {"x.kdc", MediaKind::Raw},
        {"x.dcr", MediaKind::Raw},
        {"x.mef", MediaKind::Raw},
        {"x.mos", MediaKind::Raw},
        {"x.mrw", MediaKind::Raw},
        {"x.raw", MediaKind::Raw},
        {"x.rwl", MediaKind::Raw},
        {"x.sr2", MediaKind::Raw},
        {"x.srf", MediaKind::Raw},
        {"a.cr3.xmp", std::nullopt},
        {"take.final.wav", MediaKind::Audio},
        {"a.BWF", MediaKind::Audio},
        {"a.aiff", MediaKind::Audio},
        {"a.m4a", MediaKind::Audio},
        {"dir/sub/a.mp3", MediaKind::Audio},
        {"folder.mov", MediaKind::Video},
        {"archive.wav.zip", std::nullopt},
        {".jpg", std::nullopt},
        {".DS_Store", std::nullopt},
        {"name.", std::nullopt},
        {"noextension", std::nullopt},
        {"a.mp4x", std::nullopt},
        {"a.tif", std::nullopt},
        {"a.flac", std::nullopt},
        {"", std::nullopt},
        {"a.jp\xFFg", std::nullopt},
        {"dir/", std::nullopt},
        // A trailing separator does not hide the name: a folder named like a clip counts as one.
        {"x.mov/", MediaKind::Video},
        {"card/C0001.MP4//", MediaKind::Video},
        {"/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // EXPECT lets the remaining rows run after a mismatch, and the trace above names the path
        // that failed.
        EXPECT_EQ(media_kind_of_path(c.path), c.kind);
    }
}
