#pragma once
// A stand-in for ExifTool that speaks its "-stay_open" protocol and misbehaves on request, for the
// failures the real program cannot be made to show: hanging, dying, stray marker lines.
#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/test_support.h"

namespace reelwarden::testing {

// Commands the fake understands, by their first argument:
//   -ver         prints 12.99
//   hang         never answers
//   die          ends the process
//   quit         answers, then ends the process
//   slow         answers its process id after half a second
//   stray        prints lines that hold the marker with something around it, then the marker with a CR
//   -json -n -Together ...   a read that waits (up to 2 s) until three such reads are in progress, then
//                answers "[]" and adds to `together` how many it saw
//   anything     prints every argument on its own line
// With `ignore_stop`, "-stay_open False" is not obeyed. Every process writes its id to `pids`.
// The stand-in is a bash script, which a Windows program cannot start.
#ifdef _WIN32
#define REELWARDEN_SKIP_WITHOUT_FAKE_EXIFTOOL() GTEST_SKIP() << "the stand-in ExifTool is a bash script"
#else
#define REELWARDEN_SKIP_WITHOUT_FAKE_EXIFTOOL() static_cast<void>(0)
#endif

inline std::filesystem::path write_fake_exiftool(const TempDir& dir, bool ignore_stop = false) {
    const auto script = dir / "fake-exiftool";
    const std::string pids = (dir / "pids").string();
    const std::string together = (dir / "together").string();
    std::ofstream out(script);
    out << "#!/bin/bash\n"
        << "echo $$ >> '" << pids << "'\n"
        << "args=()\n"
        << "while IFS= read -r line; do\n"
        << "  case \"$line\" in\n"
        << "    -stay_open) read -r value; " << (ignore_stop ? ":" : "[ \"$value\" = False ] && exit 0") << " ;;\n"
        << "    -execute*)\n"
        << "      n=${line#-execute}\n"
        << "      unset 'args[-1]'; unset 'args[-1]'\n"  // drop -echo4 and the marker
        << "      case \"${args[0]}\" in\n"
        << "        -ver) echo 12.99 ;;\n"
        << "        hang) exec sleep 1000 ;;\n"
        << "        die) exit 3 ;;\n"
        << "        quit) echo \"{ready$n}\"; echo \"{ready$n}\" >&2; exit 0 ;;\n"
        << "        slow) sleep 0.5; echo $$ ;;\n"
        << "        stray) printf 'x{ready%s}\\n{ready%s}x\\n {ready%s}\\n{ready%s}\\n' $n $n $n $((n-1)); "
           "printf '{ready%s}\\r\\n' $n; printf '{ready%s}\\n' $n >&2; args=(); continue ;;\n"
        << "        -json) if [ \"${args[2]}\" = -Together ]; then\n"
        << "            echo $$ >> '" << together << ".started'\n"
        << "            for i in $(seq 40); do [ $(wc -l < '" << together << ".started') -ge 3 ] && break; sleep 0.05; done\n"
        << "            wc -l < '" << together << ".started' >> '" << together << "'; echo '[]'\n"
        << "          else printf '%s\\n' \"${args[@]}\"; fi ;;\n"
        << "        *) printf '%s\\n' \"${args[@]}\" ;;\n"
        << "      esac\n"
        << "      echo \"{ready$n}\"; echo \"{ready$n}\" >&2; args=() ;;\n"
        << "    *) args+=(\"$line\") ;;\n"
        << "  esac\n"
        << "done\n";
    out.close();
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// Processes whose parent is `parent` (this test process by default), zombies included.
inline std::vector<long> child_processes(long parent_id = getpid()) {
    std::vector<long> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == parent_id)
            children.push_back(std::stol(name));
    }
    closedir(proc);
    return children;
}

}  // namespace reelwarden::testing
