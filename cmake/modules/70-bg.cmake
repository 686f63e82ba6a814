# Background tasks, channels, thumbnails, the disk and sort caches, video and audio decoding.
# libjpeg's own interface: decoding at reduced scale with the ICC profile, and encoding with one.
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(reelwarden_core PUBLIC PkgConfig::LIBJPEG)

target_sources(reelwarden_core PRIVATE
    src/app/preview_worker.cpp
    src/app/thumb_worker.cpp
    src/audio.cpp
    src/caches.cpp
    src/cache_folder.cpp
    src/channel.h
    src/fnv1a64.cpp
    src/read_file.cpp
    src/sort_cache.cpp
    src/sort_cache_json.cpp
    src/thread_start.cpp
    src/unix_nanos.cpp
    src/thumbs/disk_cache.cpp
    src/thumbs/waveform_tracks.cpp
    src/video/ff.cpp
    src/video/histogram.cpp
    src/video/jpeg.cpp
    src/video/mp4_boxes.cpp
    src/video/preview.cpp
    src/video/rgb_image.cpp
    src/video/source.cpp
    src/platform/process_id.h
    src/platform/thread_name.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/process_id.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/thread_name.cpp>)

target_sources(reelwarden_ui PRIVATE
    src/bg.cpp)

reelwarden_test(channel reelwarden_core)
reelwarden_test(bg reelwarden_ui)
reelwarden_test(thumbs/disk_cache reelwarden_core)
reelwarden_test(sort_cache reelwarden_core)
reelwarden_test(video/source reelwarden_core)
reelwarden_test(audio reelwarden_core)
reelwarden_test(video/jpeg reelwarden_core)
reelwarden_test(video/preview reelwarden_core)
reelwarden_test(caches reelwarden_core)
reelwarden_test(thumbs/waveform_tracks reelwarden_core)
reelwarden_test(app/thumb_worker reelwarden_core)
reelwarden_test(app/preview_worker reelwarden_core)

# Thumbnails of 200 camera-sized JPEGs against vipsthumbnail; run by hand: build/bench_thumbnails
add_executable(bench_thumbnails bench/thumbnails.cpp)
target_link_libraries(bench_thumbnails PRIVATE reelwarden_core)
