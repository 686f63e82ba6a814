# Cloud backup: S3 signing and requests, the credential store, the upload queue and its thread.
target_sources(reelwarden_core PRIVATE
    src/cloud/bucket_check.cpp
    src/cloud/http_agent.cpp
    src/cloud/multipart.cpp
    src/cloud/s3.cpp
    src/cloud/s3_client.cpp
    src/cloud/s3_xml.cpp
    src/cloud/secrets.cpp
    src/cloud/sigv4.cpp
    src/cloud/upload_attempt.cpp
    src/cloud/upload_failure.cpp
    src/cloud/upload_file.cpp
    src/cloud/upload_job.cpp
    src/cloud/upload_queue.cpp
    src/cloud/upload_thread.cpp
    src/platform/credentials.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/credentials.cpp>)

reelwarden_test(cloud/bucket_check reelwarden_core)
reelwarden_test(cloud/sigv4 reelwarden_core)
reelwarden_test(cloud/s3 reelwarden_core)
reelwarden_test(cloud/s3_client reelwarden_core)
reelwarden_test(cloud/secrets reelwarden_core)
reelwarden_test(cloud/upload_file reelwarden_core)
reelwarden_test(cloud/upload_queue reelwarden_core)
reelwarden_test(cloud/upload reelwarden_core)

# Benchmark: the upload queue against `aws s3 cp --recursive` on a local S3 server (not run by ctest).
add_executable(cloud_upload_bench bench/cloud_upload.cpp)
target_link_libraries(cloud_upload_bench PRIVATE reelwarden_core)

# ingest_run backs the primary destination up to a bucket with --cloud-endpoint, --cloud-bucket, --cloud-key-id.
target_sources(ingest_run PRIVATE bench/ingest_run_cloud.cpp)
target_include_directories(ingest_run PRIVATE bench)
reelwarden_test(bench/ingest_run_cloud reelwarden_core)
target_compile_definitions(bench_ingest_run_cloud_test PRIVATE INGEST_RUN="$<TARGET_FILE:ingest_run>")
add_dependencies(bench_ingest_run_cloud_test ingest_run)
