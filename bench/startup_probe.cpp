// Start-up probe: time from exec to the first painted frame of the workbook's first window,
// against a minimal Qt Widgets program, both measured in the same run, interleaved.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double runOnce(const char* exe) {
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    char* argv[] = {const_cast<char*>(exe), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, exe, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    auto t1 = t0;
    // A program that never paints is stopped after ten seconds and counts as a failure.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        t1 = std::chrono::steady_clock::now();
        if (t1 - t0 > std::chrono::seconds(10)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(200);
    }
    t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    setenv("SANSU_PROBE_FIRST_PAINT", "1", 1);
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
           1);
    runOnce(WORKBOOK_EXE); // warm the file cache for both
    runOnce(MINIMAL_EXE);
    std::vector<double> workbook, minimal;
    for (int i = 0; i < runs; ++i) {
        const double a = runOnce(WORKBOOK_EXE), b = runOnce(MINIMAL_EXE);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "startup_probe: a program did not start or did not paint\n");
            return 1;
        }
        workbook.push_back(a);
        minimal.push_back(b);
    }
    const double w = median(workbook), m = median(minimal);
    const double ratio = w / m;
    std::printf("| start-up to the splash painted / minimal Qt program (median of %d) | "
                "%.1f ms / %.1f ms = %.3f× | ≤ 1.05× | %s |\n",
                runs, w, m, ratio, ratio <= 1.05 ? "yes" : "NO");
    return 0;
}
