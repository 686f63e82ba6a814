/*
 * Keeps objects and unfinished multipart uploads in two maps and answers S3-style requests from
 * them. A request that reaches `handle` is offered to the fault hook first, then matched as an
 * upload's start, as a step of the upload its `uploadId` names, or as a plain PUT or HEAD. Parts
 * collect in their upload and become an object only on completion. Tests look at the same state
 * through accessors that share one mutex with `handle`, while the request log comes from the
 * server itself.
 */
#pragma once
// An in-memory S3 bucket behind StubHttpServer, with the multipart operations the local S3 server
// lacks (part listings, aborts), and a hook to answer any request with a fault instead.
#include <fmt/format.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "cloud/s3_xml.h"
#include "support/stub_http.h"

namespace reelwarden::testing {

// A fault runs while `lock_` is held, so it must not call `put`, `object`, `open_uploads` or
// `set_fault`, which take the same non-recursive mutex. Returning nullopt lets the request go on
// to the normal handling.
class StubBucket {
public:
    using Fault = std::function<std::optional<StubReply>(const StubRequest&)>;

    struct Object {
        std::string bytes;
        std::string checksum;  // x-amz-meta-xxh64 as sent
    };

    StubBucket() : server_([this](const StubRequest& request) { return handle(request); }) {}

    std::string endpoint() const { return server_.endpoint(); }
    std::vector<StubRequest> requests() const { return server_.requests(); }
    void set_fault(Fault fault) {
        std::lock_guard lock(lock_);
        fault_ = std::move(fault);
    }
    // An object put under `key` by another uploader.
    void put(const std::string& key, Object object) {
        std::lock_guard lock(lock_);
        objects_[key] = std::move(object);
    }
    // Hands out a copy, so the result stays valid while later requests change the map; nullopt
    // means no object has that key.
    std::optional<Object> object(const std::string& key) const {
        std::lock_guard lock(lock_);
        const auto found = objects_.find(key);
        return found == objects_.end() ? std::nullopt : std::optional(found->second);
    }
    // Uploads started but neither completed nor aborted.
    std::size_t open_uploads() const {
        std::lock_guard lock(lock_);
        return uploads_.size();
    }
    // Part requests (PUT with partNumber) received so far.
    std::vector<int> sent_parts() const {
        std::vector<int> numbers;
        for (const StubRequest& request : requests())
            if (request.method == "PUT" && request.has_query("partNumber"))
                numbers.push_back(std::stoi(query_value(request, "partNumber")));
        return numbers;
    }

    // The methods of the requests received after the first `from`, in order.
    std::vector<std::string> methods_since(std::size_t from) const {
        const std::vector<StubRequest> all = requests();
        std::vector<std::string> methods;
        for (std::size_t i = from; i < all.size(); ++i) methods.push_back(all[i].method);
        return methods;
    }

    static std::string query_value(const StubRequest& request, const std::string& name) {
        // The added ampersands let one search match whole names at either end of the query. For
        // `partNumber=2&uploadId=upload-1` and `uploadId`, the match is at 13, the value starts at
        // 13 + 8 + 2 = 23 and ends before the closing `&` at 31. A missing name and an empty value
        // both give an empty string, and nothing is percent-decoded.
        const std::string q = "&" + request.query() + "&";
        const auto at = q.find("&" + name + "=");
        if (at == std::string::npos) return {};
        const auto start = at + name.size() + 2;
        return q.substr(start, q.find('&', start) - start);
    }

private:
    struct Upload {
        std::string key, checksum;
        std::map<int, std::string> parts;
    };

    StubReply handle(const StubRequest& request) {
        std::lock_guard lock(lock_);
        if (fault_)
            if (auto reply = fault_(request)) return *reply;
        // Drops the first path segment: `/bucket/a/b.mov` gives the key `a/b.mov`.
        const std::string key = request.path().substr(request.path().find('/', 1) + 1);
        const std::string upload_id = query_value(request, "uploadId");
        if (request.method == "POST" && request.has_query("uploads")) {
            const std::string id = fmt::format("upload-{}", ++next_upload_);
            // Key and checksum are kept from this request, because completion takes both from
            // here.
            uploads_[id] = Upload{key, header(request, "x-amz-meta-xxh64"), {}};
            return {200,
                    {},
                    "<InitiateMultipartUploadResult><UploadId>" + id + "</UploadId></InitiateMultipartUploadResult>"};
        }
        if (!upload_id.empty()) {
            const auto upload = uploads_.find(upload_id);
            if (upload == uploads_.end()) return {404, {}, "<Error><Code>NoSuchUpload</Code></Error>"};
            if (request.method == "PUT") {
                const int number = std::stoi(query_value(request, "partNumber"));
                // A part sent again under the same number replaces the earlier bytes.
                upload->second.parts[number] = request.body;
                // The ETag is made of number and size, so part 2 with 5 bytes gets `etag-2-5`; the
                // listing below must build the same text.
                return {200, {{"ETag", fmt::format("\"etag-{}-{}\"", number, request.body.size())}}, ""};
            }
            if (request.method == "GET") {
                std::string body = "<ListPartsResult>";
                for (const auto& [number, bytes] : upload->second.parts)
                    body += fmt::format("<Part><PartNumber>{}</PartNumber><ETag>&quot;etag-{}-{}&quot;</ETag></Part>",
                                        number, number, bytes.size());
                return {200, {}, body + "</ListPartsResult>"};
            }
            if (request.method == "DELETE") {
                uploads_.erase(upload);
                return {204, {}, ""};
            }
            if (request.method == "POST") {
                std::string bytes;
                // Joins the parts in the order the request lists them; unlisted parts are left
                // out, and the ETags are not compared.
                for (const auto& part : cloud::xml_records_at(request.body, {"CompleteMultipartUpload", "Part"}))
                    bytes += upload->second.parts.at(std::stoi(part.at("PartNumber")));
                objects_[upload->second.key] = Object{bytes, upload->second.checksum};
                uploads_.erase(upload);
                return {
                    200, {}, "<CompleteMultipartUploadResult><ETag>\"whole\"</ETag></CompleteMultipartUploadResult>"};
            }
        }
        if (request.method == "PUT") {
            objects_[key] = Object{request.body, header(request, "x-amz-meta-xxh64")};
            return {200, {{"ETag", "\"single\""}}, ""};
        }
        if (request.method == "HEAD") {
            const auto found = objects_.find(key);
            if (found == objects_.end()) return {404, {}, ""};
            StubReply reply{200, {{"Content-Length", std::to_string(found->second.bytes.size())}}, ""};
            // An object stored without a checksum answers without the header, rather than with an
            // empty one.
            if (!found->second.checksum.empty()) reply.headers.emplace_back("x-amz-meta-xxh64", found->second.checksum);
            return reply;
        }
        // Also reached by a GET or DELETE without an `uploadId`.
        return {400, {}, "<Error><Code>Unexpected</Code></Error>"};
    }

    static std::string header(const StubRequest& request, const std::string& name) {
        const auto found = request.headers.find(name);
        return found == request.headers.end() ? "" : found->second;
    }

    // Guards the hook, both maps and the upload counter; mutable so that const accessors can lock
    // it.
    mutable std::mutex lock_;
    Fault fault_;
    std::map<std::string, Object> objects_;
    std::map<std::string, Upload> uploads_;
    int next_upload_ = 0;
    StubHttpServer server_;  // last: stopped before the state it serves goes
};

}  // namespace reelwarden::testing
