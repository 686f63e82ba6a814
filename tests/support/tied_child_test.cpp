// The processes the tests' fixtures start end with the test that started them, also when that test is
// killed or halted by a sanitizer before any destructor runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "support/keyring_session.h"
#include "support/local_s3.h"
#include "support/orphan_catcher.h"
#include "support/private_bus.h"
#include "support/virtual_display.h"

namespace reelwarden::testing {
namespace {

using namespace std::chrono_literals;

struct FixtureCase {
    const char* name;
    std::vector<std::string> programs;  // what the fixture starts, as its command lines show it
    std::function<std::string()> missing;
    std::function<bool()> start;  // starts the fixture and leaves it to the process's end
};

std::string needs(std::initializer_list<const char*> programs) {
    for (const char* program : programs)
        if (!have_program(program)) return std::string("needs ") + program;
    return {};
}

// Leaked on purpose: the test process dies with it still running, as a halted test does.
template <class Fixture, class... Args>
bool started(Args... args) {
    auto* fixture = new Fixture(args...);
    if constexpr (requires { fixture->ready(); })
        return fixture->ready();
    else
        return fixture->running();
}

const FixtureCase fixtures[] = {
    {"PrivateBus", {"dbus-daemon"}, [] { return needs({"dbus-daemon"}); }, [] { return started<PrivateBus>(); }},
    {"KeyringSession",
     {"dbus-daemon", "gnome-keyring-daemon"},
     [] { return KeyringSession::available() ? std::string() : "needs dbus-daemon, gnome-keyring and secret-tool"; },
     [] { return started<KeyringSession>(); }},
    {"VirtualDisplay", {"Xvfb"}, [] { return needs({"Xvfb"}); }, [] { return started<VirtualDisplay>(150, 10); }},
    {"LocalS3Server",
     {"s3rver"},
     [] { return LocalS3Server::program() ? std::string() : "needs s3rver (scripts/install-deps)"; },
     [] { return started<LocalS3Server>(); }},
};

void PrintTo(const FixtureCase& fixture, std::ostream* out) { *out << fixture.name; }

class TiedChildren : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(TiedChildren, EndWithAKilledTest) {
    const FixtureCase& fixture = GetParam();
    if (const std::string missing = fixture.missing(); !missing.empty()) GTEST_SKIP() << missing;
    OrphanCatcher catcher;  // what the killed test leaves comes to this process
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t test = fork();
    if (test == 0) {
        close(ready[0]);
        const char started = fixture.start() ? 'y' : 'n';
        (void)!write(ready[1], &started, 1);
        pause();  // killed here, with its fixture still running
        _exit(0);
    }
    close(ready[1]);
    char started = 0;
    (void)!read(ready[0], &started, 1);
    close(ready[0]);
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    ASSERT_EQ(started, 'y') << fixture.name << " did not start";
    for (const std::string& program : fixture.programs)
        EXPECT_TRUE(catcher.survivors(program, 10s).empty()) << program << " outlived the killed test";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TiedChildren, ::testing::ValuesIn(fixtures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reelwarden::testing
