# Volumes, camera-card layouts, ejecting, the mount watcher and the drive-health check.
pkg_check_modules(BLKID REQUIRED IMPORTED_TARGET blkid)
target_link_libraries(reelwarden_core PRIVATE PkgConfig::BLKID)

target_sources(reelwarden_core PRIVATE
    src/volumes.cpp
    src/camera/card_layout.cpp
    src/health/probe.cpp
    src/health/speed_test.cpp
    src/platform/drive_info.h
    src/platform/eject.h
    src/platform/run_program.h
    src/platform/usb_link.h
    src/platform/volumes.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/drive_info.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/eject.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/mountinfo.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/run_program.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/usb_link.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/volumes.cpp>)

reelwarden_test(camera/card_layout reelwarden_core)
reelwarden_test(health/probe reelwarden_core)
reelwarden_test(health/speed_test reelwarden_core)
reelwarden_test(platform/mountinfo reelwarden_core)
reelwarden_test(platform/run_program reelwarden_core)
reelwarden_test(platform/usb_link reelwarden_core)
reelwarden_test(volumes reelwarden_core)

target_sources(reelwarden_ui PRIVATE src/mount_watch.cpp)
reelwarden_test(mount_watch reelwarden_ui)
