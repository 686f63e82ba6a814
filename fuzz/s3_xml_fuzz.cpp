// A bucket's answers (errors, a started multipart upload, a part listing) read as the S3 client reads them.
#include "cloud/s3_xml.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const std::string_view answer = fuzz::as_text(data, size);
    (void)cloud::xml_text_at(answer, {"Error", "Code"});
    (void)cloud::xml_text_at(answer, {"Error", "Message"});
    (void)cloud::xml_text_at(answer, {"InitiateMultipartUploadResult", "UploadId"});
    const auto parts = cloud::xml_records_at(answer, {"ListPartsResult", "Part"});
    if (!parts.empty() && parts.front().contains("PartNumber"))
        fuzz::expect(
            cloud::xml_text_at(answer, {"ListPartsResult", "Part", "PartNumber"}) == parts.front().at("PartNumber"),
            "the first part's number reads the same as a text and as a record");
    return 0;
}
