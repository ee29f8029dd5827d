// A second program for the record's tests: writes results tagged with its argument into the
// record in a folder, reporting after every few how many are stored, so the tests can run two
// at once or kill one in the middle of writing.
//   record_writer FOLDER TAG COUNT   (COUNT 0: write until killed; -1: write nothing)
// With SANSU_CLASS_SERVER set it sends them to that class server too, waits for it, and
// prints the record window's line about it.
#include "platform/classroom/class_sync.h"
#include "platform/store/recorder.h"
#include "recordview/record_text.h"
#include "windows/windows.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    const std::string tag = argv[2];
    const long long count = std::atoll(argv[3]);
    store::Recorder store;
    const char* server = std::getenv("SANSU_CLASS_SERVER");
    classroom::ClassSync sync(store, server ? server : "");
    store.open(argv[1]);
    sync.start();
    for (long long i = 0; count == 0 || i < count; ++i) {
        if (count < 0) break;
        store.add({.Window = std::string(windows::Addition),
                   .Title = tag,
                   .Exercise = std::to_string(i),
                   .Level = "ﾚﾍﾞﾙ１",
                   .Score = int(i % 101),
                   .Seconds = int(i),
                   .Name = "writer " + tag});
        if (i % 5 == 4) {
            store.flush(std::chrono::seconds(10));
            std::printf("%lld\n", store.committed());
            std::fflush(stdout);
        }
    }
    store.flush(std::chrono::seconds(20));
    const bool sent = !sync.configured() || sync.flush(std::chrono::seconds(20));
    if (sync.configured())
        std::fprintf(sent ? stdout : stderr, "%s\n", recordview::classLine(sync.state()).c_str());
    if (count < 0) return sent ? 0 : 1;
    std::printf("%lld\n", store.committed());
    if (!store.status().empty()) std::fprintf(stderr, "%s\n", store.status().c_str());
    return store.committed() == count ? 0 : 1;
}
