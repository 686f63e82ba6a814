#pragma once
// The local S3 server of the tests (s3rver, installed under the build folder by scripts/install-deps),
// started on a free port of 127.0.0.1 with one bucket and stopped with the test. It does not verify
// Signature Version 4 (the signing tests compare with botocore for that); its keys are S3RVER / S3RVER.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/test_support.h"
#include "support/tied_child.h"

namespace reelwarden::testing {

class LocalS3Server {
public:
    static constexpr const char* key_id = "S3RVER";
    static constexpr const char* secret = "S3RVER";

    // The s3rver program: S3RVER_DIR, else test-tools/s3rver beside the test executables.
    static std::optional<std::filesystem::path> program() {
        std::filesystem::path dir;
        if (const char* env = std::getenv("S3RVER_DIR"); env && *env)
            dir = env;
        else
            dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "test-tools/s3rver";
        const auto program = dir / "node_modules/.bin/s3rver";
        if (!std::filesystem::exists(program) || !have_program("node")) return std::nullopt;
        return program;
    }

    explicit LocalS3Server(std::string bucket = "bkt") : bucket_(std::move(bucket)) {
        const auto s3rver = program();
        if (!s3rver) return;
        std::filesystem::create_directories(dir_ / "data");
        const auto log = dir_ / "s3rver.log";
        pid_ = start_tied({.argv = {"node", s3rver->string(), "-d", (dir_ / "data").string(), "-a", "127.0.0.1", "-p",
                                    "0", "--configure-bucket", bucket_},
                           .stdout_file = log.string(),
                           .stderr_file = "/dev/null",
                           .own_group = true});
        const std::string marker = "listening on 127.0.0.1:";
        for (int tries = 0; tries < 200 && port_ == 0; ++tries) {
            const std::string text = read_file(log);
            if (const auto at = text.find(marker); at != std::string::npos && text.find('\n', at) != std::string::npos)
                port_ = std::stoi(text.substr(at + marker.size()));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    ~LocalS3Server() {
        if (pid_ > 0) kill(-pid_, SIGTERM);
        stop_tied(pid_);
    }

    bool running() const { return port_ != 0; }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& bucket() const { return bucket_; }

    // The aws command line with this server's address and keys, as an independent client.
    std::string aws(const std::string& arguments) const {
        return "AWS_ACCESS_KEY_ID=S3RVER AWS_SECRET_ACCESS_KEY=S3RVER AWS_EC2_METADATA_DISABLED=true "
               "AWS_CONFIG_FILE=/dev/null AWS_SHARED_CREDENTIALS_FILE=/dev/null aws --endpoint-url " +
               endpoint() + " --region us-east-1 " + arguments;
    }

private:
    TempDir dir_;
    std::string bucket_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace reelwarden::testing
