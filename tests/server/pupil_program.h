// A program of the workbook as a class server sees it, without windows: its learning record
// in a folder and the sync that sends the record to the server, with the record window's line
// about it. For the class server's tests and benchmarks.
#pragma once

#include "learning/results.h"
#include "platform/classroom/class_sync.h"
#include "platform/store/recorder.h"
#include "recordview/record_text.h"
#include "windows/windows.h"

#include <chrono>
#include <string>

namespace servertest {

// A sheet of たしざん with `problems` problems, the first right and the rest wrong.
inline learning::Result sheet(int score, std::string name = "はなこ", int problems = 3) {
    learning::Result r{.Window = std::string(windows::Addition),
                       .Title = "たしざん",
                       .Level = "ﾚﾍﾞﾙ１",
                       .Score = score,
                       .FullScore = 100,
                       .Seconds = 40,
                       .Name = std::move(name)};
    for (int i = 0; i < problems; ++i)
        r.Problems.push_back({std::to_string(i + 10) + "+" + std::to_string(i),
                              i == 0 ? std::to_string(2 * i + 10) : "99",
                              std::to_string(2 * i + 10),
                              i == 0 ? learning::Verdict::Right : learning::Verdict::Wrong});
    return r;
}

class PupilProgram {
public:
    PupilProgram(const std::string& folder, const std::string& conninfo,
                 std::chrono::milliseconds openAfter = std::chrono::milliseconds(0))
        : sync_(record_, conninfo) {
        record_.open(folder, store::StartMode::Record, openAfter);
        sync_.start();
    }

    void add(learning::Result r) { record_.add(std::move(r)); }
    bool flush(std::chrono::milliseconds limit) { return record_.flush(limit); }
    bool syncFlush(std::chrono::milliseconds limit) { return sync_.flush(limit); }
    bool stopSync(std::chrono::milliseconds limit) { return sync_.stop(limit); }
    classroom::ClassRole classRole() const { return sync_.role(); }
    std::string classStatus() const { return recordview::classLine(sync_.state()); }
    store::Recorder& record() { return record_; }
    classroom::ClassSync& sync() { return sync_; }

private:
    store::Recorder record_; // outlives the sync that reads it
    classroom::ClassSync sync_;
};

} // namespace servertest
