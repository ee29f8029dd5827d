#include "shell/menu.h"

#include "drills/review/today_window.h"
#include "platform/classroom/class_server.h"
#include "platform/classroom/class_sync.h"
#include "platform/forms/application.h"
#include "platform/forms/plain_text.h"
#include "platform/store/recorder.h"
#include "platform/value/value.h"
#include "windows/windows.h"

#include <array>
#include <string_view>

namespace shell {

using namespace forms;

namespace {

// One drill entry of the menu: its button Command1(Index) at (120, Y), the window it opens,
// its title Label2(Index) at (1080, Y), the drill's menu title in the catalogue, and its
// description Label4(Index) at (2520, Y).
struct MenuEntry {
    int Index;
    int Y;
    std::string_view Opens;
    int TitleWidth, TitleHeight;
    std::string_view Description;
    Color DescriptionColor;
    int DescriptionWidth;
};

// clang-format off
const std::array<MenuEntry, 10> MenuEntries{{
    {0, 1560, windows::FigureDrill, 1095, 255,
     "色のちがう上下の図のたし算、ひき算、かけ算、わり算をする。      かけ算、わり算 の きほんをしる。",
     0x00FF00FF, 5175},
    {1, 2040, windows::TimesTable, 1095, 255,
     " きほんの 九九から 、あなあき九九まで  ２年生で 一番たいせつな 九九を くりかえし れんしゅう しましょう。百ます九九も やろう。",
     0x00C00000, 5175},
    {2, 2520, windows::Addition, 1335, 255,
     "たしざんの ひっ算の れんしゅう。くりあがり の たしざん、 じょじょに レベルを あげてね！  エレベーターたし算、百ますたし算も こうかてきです。",
     0x00000000, 5655},
    {3, 3000, windows::Subtraction, 1575, 255,
     "ひき算の ひっ算の れんしゅう。くりさがり の ひき算、 じょじょに レベル        を あげてね！  エレベーターひき算、百ますひき算も こうかてきです。",
     0x000000C0, 5895},
    {4, 3480, windows::Elevator, 1335, 255,
     "エレベーター式、 ６だんの たしざん、ひきざん。  レベル１　は   １年生レベルだよ！　　レベル２、３、に　チャレンジ　してね。　",
     0x00C00000, 5895},
    {5, 3960, windows::HundredCells, 1335, 255,
     "百ます たし算、ひき算、計算 のうりょく アップに  さいてき です。     レベルに あわせて くりかえし  チャレンジすると ちからがつくよ！",
     0x00FF00FF, 5895},
    {6, 4440, windows::HundredTimesTable, 1335, 255,
     "たし算九九で　九九の　いみを　しる。　九九計算は　レベルに　おうじて　　　　１のだん　から　じゅんに計算、レベルがあがると　じゅんばん　じゃないよ。　",
     SystemWindowText, 5895},
    {7, 4920, windows::Clock, 1335, 255,
     "わたしの　1日で　時計を　早回しで　２４時間を　しる。　みじかい針で　時間あてる。　長い針で　何分か　あてよう。",
     SystemWindowText, 5895},
    {8, 5400, windows::WordProblems, 1335, 255,
     "百ますでのおうようもんだい。  文の りかい力、自分で 考える力が つきます。 すきなところを クリックして、 毎日 １こ で いいから といてみよう。",
     SystemWindowText, 5895},
    {9, 6000, windows::DoublingHalving, 1455, 495,
     "エレベーター式に かずを ばいに していくかず。  ぎゃくに かずを はんぶんに  していくかず を もとめます。",
     0x00C00000, 5895},
}};
// clang-format on

constexpr int GuideIndex = 10; // Command1(10) "ガイド"
const std::string_view GuideWindow = windows::Guide;

} // namespace

} // namespace shell

namespace shell {

namespace {

std::string_view windowOf(int index) {
    return index == GuideIndex ? GuideWindow : MenuEntries.at(size_t(index)).Opens;
}

// The window's own units, in twips per unit.
constexpr double UnitX = 0.93, UnitY = 0.9054544;

// An icon of the animation, 480 x 480 twips, placed by a position in window units.
Box iconAt(double x, double y) {
    return {int(x * UnitX + (x < 0 ? -0.5 : 0.5)), int(y * UnitY + (y < 0 ? -0.5 : 0.5)), 480, 480};
}

// The animation's pace, in milliseconds of each phase: slow enough to watch every phase,
// about sixteen seconds in all.
constexpr double FlightMs = 3000;  // aeroplane across, shuttle up
constexpr double DriveInMs = 3000; // cars drive in
constexpr double SignMs = 2000;    // the no-entry sign holds the scene
constexpr double DriveBackMs = 3000;
constexpr double EllipsesMs = 4000;   // every point of the figure, one after the other
constexpr double FigureHeldMs = 1000; // the finished figure stays a moment before it goes

// Standard palette entries 9 to 15: blue, green, cyan, red, magenta, yellow, white.
constexpr std::array<Color, 7> PaletteColors{0x00FF0000, 0x0000FF00, 0x00FFFF00, 0x000000FF,
                                             0x00FF00FF, 0x0000FFFF, 0x00FFFFFF};

} // namespace

Form1::Form1(Application& app) : Form(app, std::string(windows::Menu)) {
    window({.Caption = "Hokta   ２年生 の  算数",
            .ClientWidth = 8775,
            .ClientHeight = 7155,
            .ScaleX = UnitX,
            .ScaleY = UnitY});

    const ButtonProps entryButton{.Caption = "スタート",
                                  .At = {},
                                  .Font = Gothic(8.25, Bold),
                                  .BackColor = 0x00FF80FF,
                                  .Graphical = true};

    // In stacking order: the sky at the back, the texts over it, the icons over the texts,
    // the buttons in front.
    Image1.layout({.Picture = "sky", .At = {0, 0, 9600, 7200}, .Description = "そら"});
    Label1.layout(
        {.Caption = "ようこそ パソコン算数ルームへ  あなたは  計算が 得意ですか？    苦手な人も "
                    "大丈夫！  さいしょは みんな できなかったんだよ！   この ソフトで 毎日 "
                    "あそんで ください。    ゲームをたのしむ        みたいに ね！   できなかったら "
                    "さいてんを  おせば 答えが       すぐに  みれるから！  ただ  なぜ まちがったか "
                    " 自分で 考えて  再チャレンジしてみょうね！",
         .At = {120, 240, 5040, 1140},
         .Back = BackStyle::Transparent,
         .Breaks = LineBreak::AtBlanks});
    for (const MenuEntry& e : MenuEntries) {
        Label2.add(e.Index, LabelProps{.Caption = std::string(windows::find(e.Opens)->MenuTitle),
                                       .At = {1080, e.Y, e.TitleWidth, e.TitleHeight},
                                       .Font = Gothic(9, Bold),
                                       .Back = BackStyle::Transparent,
                                       .Breaks = LineBreak::AtBlanks});
        Label4.add(e.Index, LabelProps{.Caption = std::string(e.Description),
                                       .At = {2520, e.Y, e.DescriptionWidth, 375},
                                       .ForeColor = e.DescriptionColor,
                                       .Back = BackStyle::Transparent,
                                       .Breaks = LineBreak::AtBlanks});
    }
    Image2.layout({.Picture = "plane", .At = iconAt(-500, 1000), .Description = "ひこうき"});
    Image3.layout(
        {.Picture = "shuttle", .At = iconAt(3000, 20000), .Description = "スペースシャトル"});
    Image4.layout({.Picture = "cars", .At = iconAt(-600, 3711), .Description = "くるま"});
    Image5.layout(
        {.Picture = "no_entry", .At = iconAt(20000, 3843), .Description = "しんにゅうきんし"});
    for (const MenuEntry& e : MenuEntries) {
        ButtonProps b = entryButton;
        b.At = {120, e.Y, 855, 255};
        Command1.add(e.Index, b);
    }
    ButtonProps guide = entryButton;
    guide.Caption = "ガイド";
    guide.At = {7680, 240, 855, 255};
    Command1.add(GuideIndex, guide);
    Command2.layout({.Caption = "いんさつ",
                     .At = {120, 6600, 855, 255},
                     .Font = Gothic(8.25, Bold),
                     .BackColor = 0x00FFC0C0,
                     .Graphical = true});
    Command3.layout({.Caption = "やめる",
                     .At = {7560, 6360, 855, 375},
                     .Font = Gothic(9, Bold),
                     .BackColor = 0x00FFC0C0,
                     .Graphical = true});

    // The learning record, in the free space at the bottom, dressed like "いんさつ".
    Command4.layout({.Caption = "きろく",
                     .At = {1080, 6600, 855, 255},
                     .Font = Gothic(8.25, Bold),
                     .BackColor = 0x00FFC0C0,
                     .Graphical = true});

    // ふくしゅう beside it, dressed the same.
    Command5.layout({.Caption = "ふくしゅう",
                     .At = {2040, 6600, 1095, 255},
                     .Font = Gothic(8.25, Bold),
                     .BackColor = 0x00FFC0C0,
                     .Graphical = true});

    Command6.layout({.Caption = "かだい",
                     .At = {3240, 6600, 1095, 255},
                     .Font = Gothic(8.25, Bold),
                     .BackColor = 0x00FFC0C0,
                     .Graphical = true,
                     .Visible = false});
    workTick.layout({.Interval = 1000, .Enabled = true});

    Command1.Click = [this](int Index) { Command1_Click(Index); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    workTick.Tick = [this] { workTick_Timer(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    roleWait.layout({.Interval = RoleWaitTickMs, .Enabled = false});
    roleWait.Tick = [this] { roleWait_Timer(); };
    Image1.Click = [this] { Image1_Click(); };
}

void Form1::Command1_Click(int /*Index*/) {
    // Only the clicked button reads True while its click runs, so exactly its window opens;
    // a window already open only comes to the front.
    for (int i = 0; i <= GuideIndex; ++i)
        if (Command1[i].value()) Show(windowOf(i));
}

void Form1::Command2_Click() {
    PrintForm();
}

void Form1::Command3_Click() {
    End();
}

void Form1::Command5_Click() {
    Show(windows::Review);
}

void Form1::Form_Load() {
    workSeen_ = storedSeen_ = -1;
    workTick_Timer();
}

void Form1::Command6_Click() {
    Show(windows::TodayWork);
}

void Form1::workTick_Timer() {
    // Only a computer of a class has work; a teacher's sets it from the class view instead.
    const classroom::ClassSync* sync = app().classSync();
    const bool pupils = sync && sync->configured() && sync->role() != classroom::ClassRole::Teacher;
    Command6.setVisible(pupils);
    if (!pupils) return;
    // Counted again only when the work, the results or the day have changed.
    const long long work = sync->state().WorkFetched;
    const long long stored = app().recorder().committed();
    const std::string today = forms::today().text();
    if (work == workSeen_ && stored == storedSeen_ && today == daySeen_) return;
    workSeen_ = work;
    storedSeen_ = stored;
    daySeen_ = today;
    int open = 0;
    for (const drills::WorkLine& line : drills::currentWork(app().recorder(), today))
        open += !line.finished();
    Command6.setCaption(open > 0 ? "かだい " + std::to_string(open) : "かだい");
}

void Form1::Command4_Click() {
    // With a class server whose answer has not come yet, its sync asks it now; the record
    // opens once the answer is in (or the wait is over), and the menu never freezes meanwhile.
    classroom::ClassSync* sync = app().classSync();
    if (sync && sync->role() == classroom::ClassRole::Unknown) {
        sync->askRole();
        if (!roleWait.enabled()) {
            roleWaited_ = 0;
            roleWait.setEnabled(true);
        }
        return;
    }
    OpenRecord();
}

void Form1::roleWait_Timer() {
    roleWaited_ += RoleWaitTickMs;
    const classroom::ClassSync* sync = app().classSync();
    if (sync && sync->role() == classroom::ClassRole::Unknown && roleWaited_ < RoleWaitMs) return;
    roleWait.setEnabled(false);
    OpenRecord();
}

void Form1::OpenRecord() {
    // Opened afresh each time, so results graded since it was last opened are there.
    const classroom::ClassSync* sync = app().classSync();
    const bool teacher = sync && sync->role() == classroom::ClassRole::Teacher;
    const std::string_view shown = teacher ? windows::Class : windows::Record;
    if (Form* w = app().form(shown); w && w->loaded()) w->Unload();
    Show(shown);
}

void Form1::Image1_Click() {
    // The aeroplane flies down to the right while the shuttle rises.
    Image2.move(0, 1000);
    for (int i = 0; i <= 900; ++i) {
        Image2.move(10 * i, 1000 + 10 * i);
        Image3.move(3000, 8000);
        for (int n = 0; n < 601; ++n)
            Image3.move(3000, 8000 - 10 * i);
        Pace(FlightMs / 901);
    }

    // The cars drive in and stop at 6700.
    Image4.move(0, 5000);
    for (int k = 0; k <= 6700; ++k) {
        Image4.move(k, 5000);
        Pace(DriveInMs / 6701);
    }

    // The no-entry sign stands just to the right of the cars and holds the scene.
    Image5.move(8000, 5000);
    for (int n = 0; n < 8001; ++n) {
        Image5.move(7099, 5000);
        Pace(SignMs / 8001);
    }

    // The cars drive back out to the left, and the sign goes.
    Image4.move(6700, 5000);
    for (int k = 0; k <= 8000; ++k) {
        Image4.move(6700 - k, 5000);
        Pace(DriveBackMs / 8001);
    }
    Image5.move(20000, 5000);

    // Seven families of fifteen ellipses, point by point, each family 150 units right of
    // the one before; all ellipses of a family touch at (1000 + offset, 2000).
    double offset = 0;
    Cls();
    constexpr double Points = 7 * 15 * 63;
    for (Color c : PaletteColors) {
        for (int r = 200; r <= 1600; r += 100) {
            for (double theta = 0; theta <= 3.14; theta += 0.05) {
                const double s = value::Sin(theta);
                PSet(1000 + 2.5 * r * s * s + offset, 2000 + r * s * value::Cos(theta), c);
                Pace(EllipsesMs / Points);
            }
        }
        offset += 150;
    }
    for (int n = 0; n < 50; ++n)
        Pace(FigureHeldMs / 50);
    Cls();

    CurrentX = 6000;
    CurrentY = 500;
    Print("Hokta 　　by Pelmoru ");
}

} // namespace shell
