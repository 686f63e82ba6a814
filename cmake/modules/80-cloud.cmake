# Cloud backup: S3 signing and requests, the credential store, the upload queue and its thread.
target_sources(reelwarden_core PRIVATE
    src/cloud/http_agent.cpp
    src/cloud/s3.cpp
    src/cloud/s3_client.cpp
    src/cloud/s3_xml.cpp
    src/cloud/sigv4.cpp)

reelwarden_test(cloud/sigv4 reelwarden_core)
reelwarden_test(cloud/s3 reelwarden_core)
reelwarden_test(cloud/s3_client reelwarden_core)
