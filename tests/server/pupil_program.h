// A program of the workbook as a class server sees it, without windows: its learning record
// in a folder and the sync that sends the record to the server, with the record window's line
// about it. For the class server's tests and benchmarks.
#pragma once

#include "platform/classroom/class_sync.h"
#include "platform/store/recorder.h"
#include "recordview/record_text.h"

#include <chrono>
#include <string>

namespace servertest {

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

private:
    store::Recorder record_; // outlives the sync that reads it
    classroom::ClassSync sync_;
};

} // namespace servertest
