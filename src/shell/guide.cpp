#include "shell/guide.h"

#include "windows/windows.h"

#include <array>
#include <string_view>

namespace shell {

using namespace forms;

namespace {

struct GuideLine {
    std::string_view Name;
    std::string_view Text;
};

// The ten drills in the menu's order.
constexpr std::array<GuideLine, 10> Drills{{
    {"ずすう", "いろの まるを かぞえて、こたえの ボタンを おそう。"},
    {"九九", "九九の だんを じゅんに、まぜて、あなあきで おぼえよう。"},
    {"２年の たしざん", "くりあがりの ある たしざんの ひっさん。"},
    {"２年の ひきざん", "くりさがりの ある ひきざんの ひっさん。"},
    {"エレベーター", "おなじ かずを どんどん たす、どんどん ひく。"},
    {"百ますけいさん", "たての かずと よこの かずを たす・ひく。"},
    {"百ます　九九", "たしざんで 九九を つくろう。九九の 百ますも あるよ。"},
    {"時計", "とけいの はりを よもう。「わたしの１日」も みてね。"},
    {"百ますおうよう", "すきな ますを おして、ぶんの もんだいを とこう。"},
    {"ばい・はんぶん", "かずを ２ばいに、はんぶんに して いこう。"},
}};

constexpr std::array<GuideLine, 4> Buttons{{
    {"スタート", "もんだいが でるよ。タイムも はじまるよ。"},
    {"さいてん", "ぜんぶ かけたら おそう。あかい すうじが ただしい こたえだよ。"},
    {"いんさつ", "がめんを かみに いんさつ するよ。"},
    {"おわり", "メニューに もどるよ。（「やめる」の ときも あるよ）"},
}};

constexpr std::array<std::string_view, 3> Headings{"■ れんしゅうの しゅるい",
                                                   "■ ボタンの つかいかた", "■ おうちの方へ"};

constexpr std::string_view ParentsText =
    "・インターネットには つながりません。名前や点数は どこにも保存されず、終了すると"
    "消えます。\n"
    "・「いんさつ」は、ふだん使うプリンター（既定のプリンター）に、確認なしで そのまま"
    "印刷します。プリンターが設定されていないときは 何も起こりません。\n"
    "・メニューの空をクリックすると、短いアニメーションが流れます（十数秒）。その間の"
    "クリックは、終わってから はたらきます。メニューの「やめる」で終了します。";

// ふくしゅう's page: for the child in hiragana, then a few lines for the parent.
constexpr std::string_view ReviewText =
    "■ ふくしゅう\n"
    "まいにち すこしずつ、ひとけたの けいさんを ひとつずつ れんしゅう するよ。\n"
    "・なまえを えらんで、九九・たしざん・ひきざんを えらぼう。九九は だんも えらべるよ。\n"
    "・はじめての ときは、どこまで しっているかを しらべる もんだいが でるよ。\n"
    "・こたえを かいて Enter。はやく あたると ◎、あたると ○。\n"
    "・10びょう たつと じかん ぎれ。あかい こたえを かいて Enter。"
    "その もんだいは あとで もう いちど でるよ。\n"
    "・さいごまで やると きょうの スタンプ。「がんばりカード」に ◎ が つくよ。\n"
    "\n"
    "■ おうちの方へ\n"
    "・間違えた問題と、答えに時間のかかった問題は、次の日に先に出ます。\n"
    "・2日続けて「はやい こたえ」の秒数以内に正しく答え、その後に間違えていない問題が"
    "「はやく こたえられる」問題です（終わりの表の緑、にがての表の◎、カードの★）。\n"
    "・はじめての回のあとに、その子に合う「はやい こたえ」の秒数の目安が出ます。"
    "設定は変わりません。\n"
    "・新しい問題は、最近の答えがほとんど正しいときだけ、1日10問まで出ます。";

constexpr Color HeadingColor = 0x00A04000; // deep blue
constexpr Color NameColor = 0x000060C0;    // brown-orange
constexpr Color ButtonFace = 0x00FFC0C0;   // the face of the program's print and end buttons

constexpr int DrillTop = 1500, DrillStep = 315;
constexpr int ButtonTop = 5160, ButtonStep = 345;
constexpr int ParentsTop = 6660;

} // namespace

Form12::Form12(Application& app) : Form(app, std::string(windows::Guide)) {
    window({.Caption = "ガイド", .ClientWidth = 9240, .ClientHeight = 8775, .BackColor = White});

    // The parents' box stands behind its texts.
    shpParents.layout({.Shape = ShapeKind::RoundedRectangle,
                       .At = {240, ParentsTop, 8760, 1995},
                       .FillStyle = Fill::Solid,
                       .FillColor = 0x00E8FAFF,
                       .BorderColor = 0x0060B0E0});
    lblTitle.layout({.Caption = "つかいかた ガイド",
                     .At = {360, 240, 0, 0},
                     .Font = Gothic(20, Bold),
                     .ForeColor = HeadingColor,
                     .Back = BackStyle::Transparent,
                     .AutoSize = true});
    lblIntro.layout(
        {.Caption = "メニューの 「スタート」を おすと、れんしゅうの がめんが ひらくよ。",
         .At = {360, 720, 7440, 255},
         .Font = Gothic(9.75),
         .Back = BackStyle::Transparent});

    constexpr std::array<int, 3> headingTop{DrillTop - 360, ButtonTop - 360, ParentsTop + 120};
    for (int h = 0; h < int(Headings.size()); ++h)
        lblHeading.add(h, LabelProps{.Caption = std::string(Headings[size_t(h)]),
                                     .At = {360, headingTop[size_t(h)], 7440, 300},
                                     .Font = Gothic(11, Bold),
                                     .ForeColor = HeadingColor,
                                     .Back = BackStyle::Transparent});

    for (int k = 0; k < int(Drills.size()); ++k) {
        const int y = DrillTop + DrillStep * k;
        lblDrillName.add(k, LabelProps{.Caption = std::string(Drills[size_t(k)].Name),
                                       .At = {600, y, 1800, 255},
                                       .Font = Gothic(9, Bold),
                                       .ForeColor = NameColor,
                                       .Back = BackStyle::Transparent});
        lblDrillText.add(k, LabelProps{.Caption = std::string(Drills[size_t(k)].Text),
                                       .At = {2460, y, 5340, 255},
                                       .Font = Gothic(9),
                                       .Back = BackStyle::Transparent});
    }

    for (int k = 0; k < int(Buttons.size()); ++k) {
        const int y = ButtonTop + ButtonStep * k;
        // The button's name drawn like the button itself, so the child can find it.
        lblButtonName.add(k, LabelProps{.Caption = std::string(Buttons[size_t(k)].Name),
                                        .At = {600, y - 15, 1095, 285},
                                        .Font = Gothic(8.25, Bold),
                                        .BackColor = ButtonFace,
                                        .Alignment = Align::Center,
                                        .BorderStyle = Border::Single});
        lblButtonText.add(k, LabelProps{.Caption = std::string(Buttons[size_t(k)].Text),
                                        .At = {1860, y, 7020, 255},
                                        .Font = Gothic(9),
                                        .Back = BackStyle::Transparent});
    }

    lblParents.layout({.Caption = std::string(ParentsText),
                       .At = {480, ParentsTop + 480, 8280, 1440},
                       .Font = Gothic(9),
                       .Back = BackStyle::Transparent});

    Command3.layout({.Caption = "とじる",
                     .At = {7920, 1200, 975, 375},
                     .Font = Gothic(9, Bold),
                     .BackColor = ButtonFace,
                     .Graphical = true});
    Command6.layout({.Caption = "いんさつ",
                     .At = {7920, 1680, 975, 375},
                     .Font = Gothic(9, Bold),
                     .BackColor = ButtonFace,
                     .Graphical = true});

    cmdReviewPage.layout({.Caption = "ふくしゅう",
                          .At = {7920, 2160, 975, 375},
                          .Font = Gothic(9, Bold),
                          .BackColor = ButtonFace,
                          .Graphical = true});
    lblReview.layout({.Caption = std::string(ReviewText),
                      .At = {360, 1200, 7440, 5400},
                      .Font = Gothic(9),
                      .Back = BackStyle::Transparent,
                      .Visible = false});

    Command3.Click = [this] { Command3_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    cmdReviewPage.Click = [this] { cmdReviewPage_Click(); };
}

void Form12::cmdReviewPage_Click() {
    const bool review = !showingReview();
    lblReview.setVisible(review);
    cmdReviewPage.setCaption(review ? "もどる" : "ふくしゅう");
    lblIntro.setVisible(!review);
    shpParents.setVisible(!review);
    lblParents.setVisible(!review);
    for (int h = 0; h < int(Headings.size()); ++h)
        lblHeading[h].setVisible(!review);
    for (int k = 0; k < int(Drills.size()); ++k) {
        lblDrillName[k].setVisible(!review);
        lblDrillText[k].setVisible(!review);
    }
    for (int k = 0; k < int(Buttons.size()); ++k) {
        lblButtonName[k].setVisible(!review);
        lblButtonText[k].setVisible(!review);
    }
}

void Form12::Command3_Click() {
    Show(windows::Menu);
    Unload();
}

void Form12::Command6_Click() {
    PrintForm();
}

} // namespace shell
