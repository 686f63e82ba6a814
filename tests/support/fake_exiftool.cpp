// A stand-in for ExifTool that speaks its "-stay_open" protocol and misbehaves on request, for the
// failures the real program cannot be made to show; a program of its own, so that the Windows build's
// tests start it as the program starts ExifTool there. What it answers is listed in support/fake_exiftool.h.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
fs::path own_path() {
    std::wstring buffer(32768, L'\0');
    buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return buffer;
}
unsigned long own_id() { return GetCurrentProcessId(); }
#else
fs::path own_path() { return fs::read_symlink("/proc/self/exe"); }
unsigned long own_id() { return static_cast<unsigned long>(getpid()); }
#endif

// Names arrive as UTF-8, as the program sends them with "-charset filename=utf8".
fs::path path_of(const std::string& name) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

bool is_option(const std::string& argument) { return argument.starts_with('-'); }

// "-json": one object per named file that exists, in the order named; a missing file only on stderr.
// As ExifTool on Windows, it writes a name's backslashes as slashes. With "-progress", each file's place
// on stderr as it is started; there a file named "hangs.xmp" is never answered, and one named "dies.xmp"
// ends the process.
void answer_read(const std::vector<std::string>& arguments) {
    const bool progress = std::find(arguments.begin(), arguments.end(), "-progress") != arguments.end();
    const auto count = std::count_if(arguments.begin(), arguments.end(), [](const auto& a) { return !is_option(a); });
    std::vector<std::string> objects;
    long started = 0;
    for (const std::string& argument : arguments) {
        if (is_option(argument)) continue;
        if (progress) {
            std::cerr << "======== " << argument << " [" << ++started << '/' << count << "]\n" << std::flush;
            const fs::path name = path_of(argument).filename();
            if (name == "hangs.xmp") std::this_thread::sleep_for(std::chrono::hours(1));
            if (name == "dies.xmp") std::exit(3);
        }
        std::string spelled = argument;
#ifdef _WIN32
        std::replace(spelled.begin(), spelled.end(), '\\', '/');
#endif
        std::error_code error;
        if (fs::is_regular_file(path_of(argument), error))
            objects.push_back("{\n  \"SourceFile\": " + json_string(spelled) + "\n}");
        else
            std::cerr << "Error: File not found - " << argument << '\n';
    }
    for (std::size_t i = 0; i < objects.size(); ++i) std::cout << (i == 0 ? "[" : ",\n") << objects[i];
    if (!objects.empty()) std::cout << "]\n";
}

// "-overwrite_original": the command is kept in `commands`, and the file named last is written as
// ExifTool writes a sidecar: updated when it is there, created when its folder is, else an error.
void answer_write(const std::vector<std::string>& arguments, const fs::path& commands) {
    std::ofstream kept(commands, std::ios::app | std::ios::binary);
    for (const std::string& argument : arguments) kept << argument << '\n';
    kept << "-execute\n";
    const fs::path file = path_of(arguments.back());
    std::error_code error;
    if (fs::exists(file, error)) {
        std::cout << "    1 image files updated\n";
    } else if (std::ofstream(file, std::ios::binary)) {
        std::cout << "    1 image files created\n";
    } else {
        std::cerr << "Error: Error creating " << arguments.back() << '\n';
        std::cout << "    0 image files updated\n";
    }
}

// "-json -n -Together ...": waits (up to 2 s) until three such reads are in progress, then answers no
// object. Each read leaves files of its own in `together` (appends of several processes to one file are
// not atomic under Wine): "started.<read>", "seen.<read>" with how many it saw, "files.<read>" with how
// many files it was asked for.
void answer_together(const fs::path& folder, std::size_t files) {
    static unsigned reads = 0;
    const std::string read = std::to_string(own_id()) + '.' + std::to_string(++reads);
    const fs::path records = folder / "together";
    fs::create_directories(records);
    std::ofstream(records / ("files." + read), std::ios::binary) << files << '\n';
    std::ofstream(records / ("started." + read));
    const auto in_progress = [&] {
        return std::count_if(
            fs::directory_iterator(records), fs::directory_iterator(),
            [](const fs::directory_entry& entry) { return entry.path().filename().string().starts_with("started."); });
    };
    for (int i = 0; i < 40 && in_progress() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream(records / ("seen." + read), std::ios::binary) << in_progress() << '\n';
    std::cout << "[]\n";
}

void markers(unsigned long n) {
    std::cout << "{ready" << n << "}\n" << std::flush;
    std::cerr << "{ready" << n << "}\n" << std::flush;
}

}  // namespace

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const fs::path folder = own_path().parent_path();
    std::ofstream(folder / "pids", std::ios::app) << own_id() << '\n';
    std::error_code error;
    if (fs::exists(folder / "mute", error)) return 0;
    const bool ignore_stop = fs::exists(folder / "ignore-stop", error);
    const bool answers = fs::exists(folder / "answers", error);

    std::vector<std::string> arguments;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "-stay_open") {
            std::string value;
            std::getline(std::cin, value);
            if (value == "False" && !ignore_stop) return 0;
            continue;
        }
        if (!line.starts_with("-execute")) {
            arguments.push_back(line);
            continue;
        }
        const unsigned long n = std::strtoul(line.c_str() + 8, nullptr, 10);
        arguments.resize(arguments.size() >= 2 ? arguments.size() - 2 : 0);  // -echo4 and the marker
        const std::string first = arguments.empty() ? std::string() : arguments.front();
        if (first == "-ver") {
            std::cout << "12.99\n";
        } else if (first == "hang") {
            std::this_thread::sleep_for(std::chrono::hours(1));
        } else if (first == "die") {
            return 3;
        } else if (first == "quit") {
            markers(n);
            return 0;
        } else if (first == "slow") {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            std::cout << own_id() << '\n';
        } else if (first == "stray") {
            std::cout << "x{ready" << n << "}\n{ready" << n << "}x\n {ready" << n << "}\n{ready" << n - 1 << "}\n"
                      << "{ready" << n << "}\r\n"
                      << std::flush;
            std::cerr << "{ready" << n << "}\n" << std::flush;
            arguments.clear();
            continue;
        } else if (first == "-json" && arguments.size() > 2 && arguments[2] == "-Together") {
            answer_together(folder,
                            static_cast<std::size_t>(std::count_if(arguments.begin() + 3, arguments.end(),
                                                                   [](const auto& a) { return !is_option(a); })));
        } else if (answers && first == "-json") {
            answer_read(arguments);
        } else if (answers && first == "-overwrite_original") {
            answer_write(arguments, folder / "commands");
        } else {
            for (const std::string& argument : arguments) std::cout << argument << '\n';
        }
        markers(n);
        arguments.clear();
    }
    return 0;
}
