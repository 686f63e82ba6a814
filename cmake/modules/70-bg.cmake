# Background tasks, channels, thumbnails, the disk and sort caches, video and audio decoding.
target_sources(reelwarden_core PRIVATE
    src/channel.h
    src/thread_start.cpp
    src/platform/thread_name.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/thread_name.cpp>)

target_sources(reelwarden_ui PRIVATE
    src/bg.cpp)

reelwarden_test(channel reelwarden_core)
reelwarden_test(bg reelwarden_ui)
