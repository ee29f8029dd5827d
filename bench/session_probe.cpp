// A whole session's memory, measured in the real program: `sansu` with session_driver
// preloaded plays the menu and every drill twice (opened, started, graded, closed), with its
// learning record in a folder of its own. Its peak resident memory is set against the minimal
// Qt program's, and the second round against the first. Prints table rows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to each posix_spawn so every child sees the variables main sets and unsets around it,
// such as LD_PRELOAD and XDG_DATA_HOME.
extern char** environ;

namespace {

// Runs a program to its end; returns its standard output, empty when it failed.
std::string output(const char* exe) {
    int fd[2];
    if (pipe(fd) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output goes into the pipe and its errors go to /dev/null, so only what
    // the program prints reaches the caller.
    posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, fd[0]);
    char* argv[] = {const_cast<char*>(exe), nullptr};
    pid_t pid;
    const int spawned = posix_spawn(&pid, exe, &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its write end, or read below would never see end of file and would
    // block after the child exits.
    close(fd[1]);
    std::string out;
    if (spawned == 0) {
        char b[4096];
        ssize_t n;
        while ((n = read(fd[0], b, sizeof b)) > 0)
            out.append(b, size_t(n));
    }
    close(fd[0]);
    int status = 0;
    // A spawn error, a signal or a non-zero exit all give an empty string, which main treats as a
    // failed run.
    if (spawned != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    // With an even count this picks the upper middle value: {4, 1, 3, 2} sorts to 1 2 3 4 and
    // gives 3.
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // At least one run; "0" or a non-number also gives one.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // A platform the caller already chose is kept; otherwise the programs run offscreen.
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
           1);
    // All runs share this one data folder.
    char data[] = "/tmp/sansu-session-XXXXXX";
    if (!mkdtemp(data)) return 1;
    std::vector<double> peak, menu, growth, minimal, trimmedGain;
    for (int n = 0; n < runs; ++n) {
        setenv("XDG_DATA_HOME", data, 1);
        // Only the workbook gets the driver, so the minimal program below is never driven.
        setenv("LD_PRELOAD", SESSION_DRIVER, 1);
        const std::string s = output(WORKBOOK_EXE);
        unsetenv("LD_PRELOAD");
        // These are set only for the minimal program. Its output is read with atof and divided by
        // 1024, like the driver's KiB figures.
        setenv("SANSU_PROBE_FIRST_PAINT", "1", 1);
        setenv("SANSU_PROBE_PEAK_MEMORY", "1", 1);
        const std::string m = output(MINIMAL_EXE);
        unsetenv("SANSU_PROBE_FIRST_PAINT");
        unsetenv("SANSU_PROBE_PEAK_MEMORY");
        long atMenu = 0, round1 = 0, round2 = 0, trimmed = 0, high = 0;
        int sheets = 0;
        // The driver counts one sheet per entry per round, so 20 means ten menu entries played
        // through twice.
        if (std::sscanf(s.c_str(), "menu %ld round1 %ld round2 %ld trimmed %ld peak %ld sheets %d",
                        &atMenu, &round1, &round2, &trimmed, &high, &sheets) != 6 ||
            sheets != 20 || m.empty()) {
            std::fprintf(stderr, "session_probe: the session did not run through: %s\n", s.c_str());
            return 1;
        }
        peak.push_back(double(high));
        menu.push_back(double(atMenu));
        // In KiB: rounds of 80000 and 80300 give 300, under the 512 KiB goal below.
        growth.push_back(double(round2 - round1));
        trimmedGain.push_back(double(round2 - trimmed));
        minimal.push_back(std::atof(m.c_str()));
    }
    std::string cleanup = std::string("rm -rf ") + data;
    std::system(cleanup.c_str());
    // The ratios are taken between medians, not as a median of each run's ratio.
    const double p = median(peak), m = median(minimal), g = median(growth);
    std::printf("| whole session, peak memory: the menu, then every drill opened, started, "
                "graded and closed, twice / minimal Qt program (median of %d) | %.1f MiB / "
                "%.1f MiB = %.2f× | ≤ 1.3× | %s |\n",
                runs, p / 1024, m / 1024, p / m, p / m <= 1.3 ? "yes" : "NO");
    std::printf("| memory after the menu has shown / minimal Qt program's peak | %.1f MiB / %.1f "
                "MiB = %.2f× | — | — |\n",
                median(menu) / 1024, m / 1024, median(menu) / m);
    std::printf("| whole session: resident memory after the second round against the first | "
                "%+.1f MiB (a malloc_trim after it: %.1f MiB more) | no growth (≤ +0.5 MiB) | "
                "%s |\n",
                g / 1024, median(trimmedGain) / 1024, g <= 512 ? "yes" : "NO");
    return 0;
}
