// PrintForm against a real CUPS printer that writes PDF files, and with no printer at all.
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/print_spooler.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace forms;

namespace {

// 6000 x 4500 twips: 4 1/6 x 3 1/8 inches on paper.
class Slip final : public Form {
public:
    Label Note{this};
    explicit Slip(Application& app) : Form(app, "Slip") {
        window({.Caption = "いんさつ",
                .ClientWidth = 6000,
                .ClientHeight = 4500,
                .BackColor = 0x00000000});
        Note.layout({.Caption = "いんさつ の テスト",
                     .At = {720, 720, 3000, 375},
                     .Font = Gothic(12, Bold),
                     .BackColor = White});
    }
};

bool run(const QString& program, const QStringList& args, int timeoutMs = 10000) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The dark ink of a PDF's first page rendered at 72 dots per inch (through pngBase.png);
// an empty rectangle when the page cannot be rendered.
QRect inkOnPage(const QString& pdf, const QString& pngBase) {
    QRect ink;
    if (!run("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, pngBase})) return ink;
    const QImage page(pngBase + ".png");
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 64) ink |= QRect(x, y, 1, 1);
    return ink;
}

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

template <class Pred> bool waitFor(Pred ready, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (ready()) return true;
        QThread::msleep(50);
    }
    return ready();
}

QStringList pdfDirs() {
    return {QDir::homePath() + "/PDF", "/root/PDF", "/var/spool/cups-pdf/ANONYMOUS"};
}

QFileInfoList pdfs() {
    QFileInfoList all;
    for (const QString& d : pdfDirs())
        all += QDir(d).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time);
    return all;
}

// Starts a private cupsd with a PDF printer as the default, once for this suite. Each test
// runs in a process of its own, maybe beside another: the suite holds a lock from its cupsd's
// start to its end, so two never share (or stop) one server or take each other's PDFs.
class RealPrinter : public testing::Test {
protected:
    static void SetUpTestSuite() {
        lock_ = new QLockFile(QDir::tempPath() + "/sansu-real-printer-test.lock");
        lock_->setStaleLockTime(0); // held as long as its process lives
        lock_->lock();
        if (geteuid() != 0) {
            why_ = "starting cupsd needs root";
            return;
        }
        if (!QFileInfo::exists("/usr/sbin/cupsd") || !QFileInfo::exists("/usr/sbin/lpadmin")) {
            why_ = "cups is not installed";
            return;
        }
        if (!output("lpstat", {"-r"}).contains("is running")) {
            QDir().mkpath("/run/cups");
            QDir().mkpath("/var/log/cups");
            cupsd_ = new QProcess;
            cupsd_->start("/usr/sbin/cupsd", {"-f"});
            if (!cupsd_->waitForStarted(5000) ||
                !waitFor([] { return output("lpstat", {"-r"}).contains("is running"); }, 10000)) {
                why_ = "cupsd could not start here";
                return;
            }
        }
        const QString ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
        if (!run("lpadmin", {"-p", "SansuPDF", "-E", "-v", "cups-pdf:/", "-P", ppd}) ||
            !run("lpadmin", {"-d", "SansuPDF"}) ||
            !waitFor(
                [] {
                    return output("lpstat", {"-p", "SansuPDF"}).contains("idle");
                },
                10000)) {
            why_ = "the PDF printer could not be set up";
        }
    }
    static void TearDownTestSuite() {
        if (cupsd_) {
            cupsd_->terminate();
            cupsd_->waitForFinished(5000);
            delete cupsd_;
            cupsd_ = nullptr;
        }
        delete lock_; // unlocks
        lock_ = nullptr;
    }
    void SetUp() override {
        if (!why_.isEmpty()) GTEST_SKIP() << "No real printer: " << why_.toStdString();
    }
    static inline QProcess* cupsd_ = nullptr;
    static inline QLockFile* lock_ = nullptr;
    static inline QString why_;
};

// The PDF the printer wrote since `before` was listed, once it is whole and the queue empty;
// empty when none came within 30 seconds.
QString printedPdf(const QFileInfoList& before) {
    QString pdf;
    waitFor(
        [&] {
            for (const QFileInfo& f : pdfs())
                if (!before.contains(f) && QFileInfo(f.filePath()).size() > 0 &&
                    output("lpstat", {"-o"}).trimmed().isEmpty()) {
                    pdf = f.filePath();
                    return true;
                }
            return false;
        },
        30000);
    return pdf;
}

TEST_F(RealPrinter, PrintsTheWindowAtItsTrueSizeWithNoDialog) {
    Application app{ClockMode::Virtual};
    app.registerForm<Slip>("Slip");
    app.show("Slip");
    ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull());

    const QFileInfoList before = pdfs();
    ASSERT_TRUE(app.form("Slip")->PrintForm());
    ASSERT_TRUE(app.printer().waitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(app.printer().lastOutcome(), PrintOutcome::Printed);
    const QString pdf = printedPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF came out of the printer";

    // Rendered at 72 dots per inch, the black window measures 300 x 225 dots.
    const QRect ink = inkOnPage(pdf, QDir::tempPath() + "/sansu-print");
    EXPECT_NEAR(ink.width(), 300, 3);
    EXPECT_NEAR(ink.height(), 225, 3);
    QFile::remove(pdf);
}

TEST_F(RealPrinter, PrintsADrawnDocumentPageByPage) {
    Application app{ClockMode::Virtual};
    app.registerForm<Slip>("Slip");
    app.show("Slip");
    Document doc{.Title = "れんしゅう"};
    for (const char* text : {"いちまいめ 7×8＝", "にまいめ 56"})
        doc.Pages.push_back({.Texts = {{.Left = 20,
                                        .Top = 20,
                                        .Width = 150,
                                        .Height = 12,
                                        .Text = text,
                                        .Font = Gothic(16)}}});
    const QFileInfoList before = pdfs();
    ASSERT_TRUE(app.form("Slip")->PrintDocument(doc));
    ASSERT_TRUE(app.printer().waitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(app.printer().lastOutcome(), PrintOutcome::Printed);
    const QString pdf = printedPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF came out of the printer";
    EXPECT_TRUE(output("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2")));
    // (Its text is CUPS-PDF's own conversion: whether that can be searched is not ours.)
    QFile::remove(pdf);
}

TEST(NoPrinter, PrintFormEndsAsNoPrinterAndReturnsAtOnce) {
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer was already known to this process";
    Application app{ClockMode::Virtual};
    app.registerForm<Slip>("Slip");
    app.show("Slip");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(app.form("Slip")->PrintForm());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    ASSERT_TRUE(app.printer().waitIdle(std::chrono::seconds(10)));
    EXPECT_EQ(app.printer().lastOutcome(), PrintOutcome::NoPrinter);
    EXPECT_TRUE(app.form("Slip")->loaded());
}

TEST(NoPrinter, TheWindowIsSavedAsAReadablePdfAndANoteSaysWhere) {
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer was already known to this process";
    QTemporaryDir documents;
    Application app{ClockMode::Virtual};
    app.setDocumentsFolder(documents.path().toStdString() + "/ドキュメント");
    app.registerForm<Slip>("Slip");
    app.show("Slip");
    ASSERT_TRUE(app.form("Slip")->PrintForm());
    ASSERT_TRUE(app.printer().waitIdle(std::chrono::seconds(10)));
    EXPECT_EQ(app.printer().lastOutcome(), PrintOutcome::NoPrinter);

    const QFileInfo pdf(app.printer().lastPdf());
    ASSERT_TRUE(pdf.exists()) << pdf.filePath().toStdString();
    EXPECT_EQ(pdf.absolutePath(), documents.path() + "/ドキュメント");
    // Named from the window's title, the date and the time.
    EXPECT_TRUE(
        pdf.fileName().startsWith("いんさつ_" + QDate::currentDate().toString("yyyy-MM-dd") + "_"))
        << pdf.fileName().toStdString();

    // Readable: rendered at 72 dots per inch, the black window measures 300 x 225 dots.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        QFile f(pdf.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    } else {
        const QRect ink = inkOnPage(pdf.filePath(), documents.path() + "/page");
        EXPECT_NEAR(ink.width(), 300, 3);
        EXPECT_NEAR(ink.height(), 225, 3);
    }

    // The note comes on the event thread, waits for no one, and names the file.
    QMessageBox* note = nullptr;
    EXPECT_TRUE(waitFor(
        [&] {
            QCoreApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w);
                    box && box->objectName() == PdfNoticeName && box->isVisible() &&
                    box->text().contains(pdf.filePath()))
                    note = box;
            return note != nullptr;
        },
        5000));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isModal());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == PdfNoticeName) w->close();
}

TEST(NoPrinter, ADrawnDocumentIsSavedWithItsPagesAndSearchableText) {
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer was already known to this process";
    QTemporaryDir documents;
    Application app{ClockMode::Virtual};
    app.setDocumentsFolder(documents.path().toStdString());
    app.registerForm<Slip>("Slip");
    app.show("Slip");
    // A black box 100 mm wide at 50 mm from the left, and a text, on each of two pages.
    Document doc{.Title = "れんしゅう"};
    for (const char* text : {"いちまいめ 7×8＝", "にまいめ 56"})
        doc.Pages.push_back(
            {.Texts = {{.Left = 20,
                        .Top = 20,
                        .Width = 150,
                        .Height = 12,
                        .Text = text,
                        .Font = Gothic(16)}},
             .Boxes = {{.Left = 50, .Top = 100, .Width = 100, .Height = 40, .LineWidth = 1}}});
    ASSERT_TRUE(app.form("Slip")->PrintDocument(doc));
    EXPECT_FALSE(app.form("Slip")->PrintDocument(doc)); // one job at a time
    ASSERT_TRUE(app.printer().waitIdle(std::chrono::seconds(10)));
    EXPECT_EQ(app.printer().lastOutcome(), PrintOutcome::NoPrinter);
    const QFileInfo pdf(app.printer().lastPdf());
    ASSERT_TRUE(pdf.exists());
    EXPECT_TRUE(pdf.fileName().startsWith("れんしゅう_")) << pdf.fileName().toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == PdfNoticeName) w->close();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_TRUE(output("pdfinfo", {pdf.filePath()}).contains(QRegularExpression("Pages:\\s+2")));
    EXPECT_TRUE(output("pdfinfo", {pdf.filePath()}).contains("(A4)"));
    EXPECT_EQ(output("pdftotext", {"-f", "2", "-l", "2", pdf.filePath(), "-"}).trimmed(),
              "にまいめ 56");
    EXPECT_TRUE(output("pdftotext", {pdf.filePath(), "-"}).contains("いちまいめ 7×8＝"));
    // Drawn at its size in millimetres: 100 mm are 283 dots at 72 per inch.
    const QRect ink = inkOnPage(pdf.filePath(), documents.path() + "/page");
    EXPECT_NEAR(ink.left(), 20 * 72 / 25.4, 3);   // the text
    EXPECT_NEAR(ink.right(), 150 * 72 / 25.4, 3); // the box
    EXPECT_NEAR(ink.bottom(), 140 * 72 / 25.4, 3);
}

// A window that counts its timer's ticks and its button's clicks.
class Busy final : public Form {
public:
    Timer Timer1{this};
    CommandButton Command1{this};
    int Ticks = 0, Clicks = 0;
    explicit Busy(Application& app) : Form(app, "Busy") {
        window({.Caption = "いんさつ", .ClientWidth = 3000, .ClientHeight = 2000});
        Timer1.layout({.Interval = 50});
        Command1.layout({.Caption = "おす", .At = {120, 120, 855, 375}});
        Timer1.Tick = [this] { ++Ticks; };
        Command1.Click = [this] { ++Clicks; };
    }
};

// A print server that takes the connection and never says a word: the listening socket's
// backlog completes the handshake, and nothing ever reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            listen(fd_, 16) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(HungPrintServer, TheProgramKeepsAnsweringAndTheJobEndsAsNoPrinter) {
    // Left open until the process ends: the lookup it holds never returns, as with a real
    // dead server, rather than waking up while the test program exits.
    SilentServer& server = *new SilentServer;
#ifdef __SANITIZE_ADDRESS__
    __lsan_ignore_object(&server);
#endif
    ASSERT_NE(server.port(), 0);
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
    Application app{ClockMode::Real};
    app.registerForm<Busy>("Busy");
    app.show("Busy");
    auto& w = app.get<Busy>("Busy");
    app.printer().setLookupLimit(std::chrono::milliseconds(1500));

    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(w.PrintForm());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    // Impatient presses while the first job waits start nothing more.
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(w.PrintForm());

    // Meanwhile the window answers clicks and its timer ticks.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (std::chrono::steady_clock::now() < until) {
        if (w.Clicks < 3) w.Command1.click();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(w.Clicks, 3);
    EXPECT_GE(w.Ticks, 10);
    EXPECT_TRUE(app.printer().busy()) << "the silent server answered after all";

    ASSERT_TRUE(app.printer().waitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(app.printer().lastOutcome(), PrintOutcome::NoPrinter);
    // The server still holds the first lookup: the next press ends at once, starting no other.
    EXPECT_TRUE(w.PrintForm());
    ASSERT_TRUE(app.printer().waitIdle(std::chrono::milliseconds(500)));
    EXPECT_EQ(app.printer().lastOutcome(), PrintOutcome::NoPrinter);
}

} // namespace
