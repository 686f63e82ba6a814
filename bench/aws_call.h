#pragma once
// The aws command line as the cloud benchmark's baseline: started with an argument list, the keys in
// its own environment only, so no secret shows on a command line (ps, /proc/<pid>/cmdline).
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace reelwarden {

struct AwsCall {
    std::vector<std::string> arguments;    // the program first
    std::vector<std::string> environment;  // NAME=value, added to this process's environment
};

inline AwsCall aws_copy_call(const std::string& endpoint, const std::string& key_id, const std::string& secret,
                             const std::string& folder, const std::string& bucket) {
    return {{"aws", "--endpoint-url", endpoint, "--region", "us-east-1", "s3", "cp", "--recursive",
             "--only-show-errors", folder, "s3://" + bucket + "/aws/"},
            {"AWS_ACCESS_KEY_ID=" + key_id, "AWS_SECRET_ACCESS_KEY=" + secret, "AWS_EC2_METADATA_DISABLED=true",
             "AWS_CONFIG_FILE=/dev/null", "AWS_SHARED_CREDENTIALS_FILE=/dev/null"}};
}

// Runs the call (looked up on the search path) and waits; its exit code, or -1 when it cannot start.
inline int run_aws_call(AwsCall call) {
    std::vector<char*> argv, envp;
    for (std::string& argument : call.arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
    for (std::string& entry : call.environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace reelwarden
