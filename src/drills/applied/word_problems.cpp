/*
 * Holds the hundred word problems of the sheet and the three functions that serve them. Each table
 * entry gives how A is drawn (and B, where it is used), the order of the draws, a text split into
 * string fragments and operand slots, and a formula tag. WordProblemOf picks a cell's entry,
 * ProblemText fills the slots with the drawn values, and ExpectedAnswerOf turns the tag and the
 * same values into the answer. Form10::Cell_Click draws the values between the lookup and the
 * other two calls, so the text shown and the answer expected come from the same A and B.
 */
#include "drills/applied/word_problems.h"

namespace drills::applied {

namespace {

using enum DrawOrder;
using enum Formula;
// Plain names for the operand slots, so each Text list can place an operand between string
// fragments without qualifying it; the using enum lines above do the same for the order and
// formula tags.
constexpr Operand A = Operand::A;
constexpr Operand B = Operand::B;

// Row by row, column 0 to 9 in each row: each operand's draw, IntRnd(k, b) for Int(Rnd × k) + b;
// the text as it reads, with A and B where the numbers stand (ordinary and ideographic spaces
// as they stand); and the formula of the answer.
// clang-format off
constexpr WordProblem Problems[GridSize * GridSize] = {
    // Row 1
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 0
     .Text = {"せいとが", A, " れつに　ならんでいます。 1れつ　に ", B, " にんいます、せいとは　ごうけい　なんにん　ですか ？"},
     .Answer = ATimesB},
    {.A = IntRnd(19, 5), .B = IntRnd(19, 5),  // column 1
     .Text = {" たなに　りんごが", A, "こ　みかん　が　", B, " こ　あります　くだもの　は　ごうけい　なんこ　ですか？"},
     .Answer = APlusB},
    {.A = IntRnd(19, 5), .Order = AOnly,  // column 2
     .Text = {" ", A, "さい　の　ひとは　あと　なんねん　で　１００さい　になりますか？"},
     .Answer = HundredMinusA},
    {.A = IntRnd(19, 15), .B = IntRnd(5, 4),  // column 3
     .Text = {"たいじゅう　", A, "キロ いじょう　の子が　", B, "人　います　ごうけい　たいじゅう　は　なんキロ　ですか？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 4
     .Text = {" １はこに　", A, "　れつ　×　", B, "こ　はいっている　おかし　を　となりのひとに　６こ　あげました　のこり　は　なんこ　ですか？"},
     .Answer = ATimesBMinus6},
    {.A = IntRnd(10, 20), .B = IntRnd(5, 5),  // column 5
     .Text = {"赤い　いろがみを　", A, "　まい　もっていましたが　いもうとに　に　", B, " まい、　あにに　５まい　あげました　のこりは　なんまい？"},
     .Answer = AMinusBMinus5},
    {.A = IntRnd(10, 10), .B = IntRnd(5, 5),  // column 6
     .Text = {"１０円　を　", A, " まい　５円を　　", B, " まい　もっています、　なん円　ありますか？"},
     .Answer = TenAPlusFiveB},
    {.A = IntRnd(10, 10), .B = IntRnd(5, 10),  // column 7
     .Text = {"1 リットル　の　ペットボトル　が　　", A, " 本　と　", B, "本　あります、ごうけい　なんリットル　ありますか？"},
     .Answer = APlusB},
    {.A = IntRnd(10, 10), .B = IntRnd(9, 5),  // column 8
     .Text = {"こぶたを　", A, "　ひき　かっています　", B, "　ひき　ふえました　ごうけい　なんびき　ですか？"},
     .Answer = APlusB},
    {.A = IntRnd(9, 1), .B = IntRnd(9, 1),  // column 9
     .Text = {" １まい　", A, "　円　の　カードを　", B, " まい　かいました　ごうけい　いくらに　なりますか？"},
     .Answer = ATimesB},
    // Row 2
    {.A = IntRnd(4, 1), .B = IntRnd(15, 5),  // column 0
     .Text = {" あつさ  ", A, " センチ(cm)の本　を　", B, " さつ　もっています。　かさねると　なんセンチメートル(cm)　に　なりますか？　"},
     .Answer = ATimesB},
    {.A = IntRnd(99, 1), .B = IntRnd(15, 5), .Order = AThenBLargerAsA,  // column 1
     .Text = {" ", A, "メートル（m）の　ひも　を　", B, "メートル(m)　きって つかいました。　のこりは　なんメートル(m)ですか？　"},
     .Answer = AMinusB},
    {.A = IntRnd(29, 70), .B = IntRnd(25, 40),  // column 2
     .Text = {" こっきょう　に流れる　川巾　", A, "メートル（m）川　を　", B, "メートル（m）の　ところまで　およぎました　むこうぎし　まで　なんメートル(m)　およげばつきますか？　"},
     .Answer = AMinusB},
    {.A = IntRnd(49, 50), .B = IntRnd(45, 50),  // column 3
     .Text = {"コンビニショップ　で　おかし　を　", A, " 円　２こ　と　", B, "　えん　１こ　かいました　いくらになりますか？　"},
     .Answer = TwoAPlusB},
    {.A = IntRnd(3, 3), .B = IntRnd(3, 3),  // column 4
     .Text = {" かぞくで　田舎に　いくのに　くるまで　", A, "じかん　かえりは　　", B, "　じかん　かかりました　おうふく　なんじかん　かかりましたか　？"},
     .Answer = APlusB},
    {.A = IntRnd(19, 10), .B = IntRnd(19, 10),  // column 5
     .Text = {"ともだちの　いえは　がっこうから　", A, "　分、ぼくのいえは　ともだちの　いえから　", B, " 分　かかります。がっこうから　ごうけい　なんぷん　かかりましたか　？"},
     .Answer = APlusB},
    {.A = IntRnd(19, 13), .B = IntRnd(19, 10),  // column 6
     .Text = {"きょうの　さいこうきおん は  ", A, " ど（℃）です。 きのうの　さいこうきおんは　", B, "　ど（℃）です。 おんどさ　は　なんどですか？"},
     .Answer = LargerMinusSmaller},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 7
     .Text = {"うちの　畑は　たて　", A, " メートル（m)、よこ ", B, " メートル（m)、面積（めんせき）を　もとめてください。 (たて　×　よこ　＝めんせき）　"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 8
     .Text = {" スーパーで  おかし を ", A, "　こ かいました。 １こ ", B, "　円（えん）です ごうけい いくらですか ？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 9
     .Text = {"コンビニ で  １こ ", A, " 円（えん）のおかしを ", B, " こ かいました １００円（えん） でおつりは いくらですか ？（しょうひぜいは なしとして）"},
     .Answer = HundredMinusATimesB},
    // Row 3
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 0
     .Text = {"せいとが　", A, " 人ずつ、 ", B, " れつに　ならんでいます。　せいとは　ごうけい　なんにんいますか ？  "},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 1
     .Text = {"おさらに　デザートが　　", A, " こ　のっています、テーブルが　", B, "　こ　　あります、 ぜんぶの　テーブルに　１皿　よういします、デザートは　なんこ　ひっようですか？"},
     .Answer = ATimesB},
    {.A = IntRnd(25, 50), .B = IntRnd(9, 4),  // column 2
     .Text = {"おばーさんの　ねんれいは　　", A, " さい、　　ゆうきくんは　", B, " さい、 おばあさん　との　としのさは　なんさい　になりますか？"},
     .Answer = AMinusB},
    {.A = IntRnd(9, 1), .B = IntRnd(9, 1),  // column 3
     .Text = {" おもさ　", A, " キロ　　の　にもつが　", B, "　こ　ごうけい　なんキロ　ですか？"},
     .Answer = ATimesB},
    {.A = IntRnd(19, 15), .B = IntRnd(4, 5),  // column 4
     .Text = {" ", A, " こ　はいっている　おかし　を　いもうと に  ", B, "　こ　あげました　のこり　は　なんこ　ですか？"},
     .Answer = AMinusB},
    {.A = IntRnd(9, 25), .B = IntRnd(4, 5),  // column 5
     .Text = {"カードを　　", A, " まい　もっていましたが　いもうとに　に　 ", B, " まい あげました、　あにに　7まい　もらいました。　なんまいになりましたか？"},
     .Answer = AMinusBPlus7},
    {.A = IntRnd(5, 5), .B = IntRnd(4, 5),  // column 6
     .Text = {"１００円　を　", A, " まい、５０円　を　　", B, " まい　　もっています、　ぜんぶで なん円　ありますか？"},
     .Answer = HundredAPlusFiftyB},
    {.A = IntRnd(5, 5), .B = IntRnd(4, 5),  // column 7
     .Text = {"1 リットル　の　コーラ　を　たてに　", A, " 本　よこに　", B, " 本　ならべました。　コーラ　は　なんリットル　ありますか？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(4, 5),  // column 8
     .Text = {"ねったいぎょが　おのおの　の　すいそうに　", A, " ひき　いれてあります。すいそうは　", B, "　こ　あります。 だいちゃんが　５ひき　かいました。　のこりは　なんひき　いますか？"},
     .Answer = ATimesBMinus5},
    {.A = IntRnd(15, 10), .B = IntRnd(14, 5),  // column 9
     .Text = {" ペットショップに　いぬが　", A, " ひき、　ねこが ", B, " ひき　いました。 今日は　７ひき　かわれていきました。　おみせには　なんひき いますか？"},
     .Answer = APlusBMinus7},
    // Row 4
    {.A = IntRnd(5, 35), .B = IntRnd(5, 15),  // column 0
     .Text = {"この きょうしつには ", A, " にんいます。　おんなのこは　", B, " にんです　おとこのこは　なんにんいますか ？"},
     .Answer = AMinusB},
    {.A = IntRnd(15, 15), .B = IntRnd(4, 4),  // column 1
     .Text = {"１はこ ", A, " こ 入り りんご が いなかの おじいちゃん が おくってきました。 おとなり　と　おむかいの　いえに ", B, " こ ずつ　あげました、　のこり　は　なんこ　ですか？"},
     .Answer = AMinusTwoB},
    {.A = IntRnd(6, 6), .B = IntRnd(16, 27), .Order = BThenA,  // column 2
     .Text = {"　となりの　", A, " さい　の　こども、　ママは ", B, " さい　です。としのさは　いくつ　になりますか？"},
     .Answer = BMinusA},
    {.A = IntRnd(45, 55), .B = IntRnd(10, 15),  // column 3
     .Text = {"パパの　 たいじゅうは　", A, " キロ　の　ぼくの　たいじゅう　は　", B, " キロ　です。 パパ　との たいじゅう は なんキロ か？"},
     .Answer = AMinusB},
    {.A = IntRnd(9, 50), .B = IntRnd(5, 5),  // column 4
     .Text = {"おかあさんは ", A, " こ　はいっている　おかし　を　５にん　の　こどもに　", B, " こ　ずつ、あげました、　のこり　は　なんこ　ですか？"},
     .Answer = AMinusFiveB},
    {.A = IntRnd(9, 15), .B = IntRnd(9, 5),  // column 5
     .Text = {" ", A, " さいの おねえさんは　", B, " ねんまえは　なんさいですか？"},
     .Answer = AMinusB},
    {.A = IntRnd(9, 2), .B = IntRnd(5, 5),  // column 6
     .Text = {"５０円　切手を　", A, " まい　１０円を　切手　", B, " まい　もっています、　なん円ぶん　ありますか？"},
     .Answer = FiftyAPlusTenB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 7
     .Text = {"1 リットル　の　ペットボトル 　が　たてに　", A, " 本 、　よこに　", B, " 本 　ならべて　あります、ぜんぶで　なんリットル　ありますか？"},
     .Answer = ATimesB},
    {.A = IntRnd(6, 15), .B = IntRnd(5, 2),  // column 8
     .Text = {"いなか で カブトムシ", A, " ひき　とってきました　 ", B, " にんの ともだちに ２ひきずつ あげました。　のこりは なんひき　ですか？ "},
     .Answer = AMinusTwoB},
    {.A = IntRnd(5, 5), .Order = AOnly,  // column 9
     .Text = {" １００円（えん）ショップで ひっような　ぶんぐ　を ", A, " こ   かいました いくらに なりますか？"},
     .Answer = HundredA},
    // Row 5
    {.A = IntRnd(49, 51), .B = IntRnd(29, 15),  // column 0
     .Text = {"せいとが　１れつに ", A, " にん　ならんでいます。　りえちゃんは　まえから", B, "　ばんめ　です　うしろには　なんにんいますか ？"},
     .Answer = AMinusB},
    {.A = IntRnd(5, 5), .B = IntRnd(4, 5),  // column 1
     .Text = {" ママのともだち　かぞくで かいてんすし　に　いきました。　", A, " にん　で　へいきんで　１人　あたり　", B, " さら たべました　ぜんぶでなんさら　たべたでしょう？ "},
     .Answer = ATimesB},
    {.A = IntRnd(7, 33), .B = IntRnd(5, 5),  // column 2
     .Text = {"　", A, " さい　の　父と　母、　こどもは　", B, "　さいです　３人の　ごうけい　ねんれいは　なんさいになりますか？"},
     .Answer = TwoAPlusB},
    {.A = IntRnd(9, 15), .B = IntRnd(9, 10),  // column 3
     .Text = {"たいじゅう　", A, " キロ　の　の　男の子　と　　", B, " キロ　の　女の子　たいじゅうの　ごうけい　は　なんキロ　ですか？"},
     .Answer = APlusB},
    {.A = IntRnd(15, 5), .B = IntRnd(25, 25),  // column 4
     .Text = {" ともだちと  ママは　４時　", A, " 分　 から ４時　", B, "　分　まで でんわで　おしゃべり　していました なん分 でんわ　していましたか ？"},
     .Answer = BMinusA},
    {.A = IntRnd(6, 1), .B = IntRnd(5, 15),  // column 5
     .Text = {" パパはママ より ", A, " さい　年上です。 けっこんして こどもが　うまれて　　", B, "　ねん たったそうです 。パパは　２９さいで　けっこんしたそうです。　ママの　としは なんさい ですか？"},
     .Answer = TwentyNinePlusBMinusA},
    {.A = IntRnd(4, 5) * 1000, .B = IntRnd(2, 3) * 700,  // column 6
     .Text = {" お年玉を  ", A, " 円　もらったので 　", B, " 円の ゲームを　かいました。　ざんだかはいくらですか ！ "},
     .Answer = AMinusB},
    {.A = IntRnd(3, 2), .B = IntRnd(9, 3) * 10,  // column 7
     .Text = {" コンビニ で パパに おかし を ", A, " こ かって もらいました。 １こ 　", B, " 円（えん）です 、ごうけい いくらですか ？"},
     .Answer = ATimesB},
    {.A = IntRnd(20, 163), .B = IntRnd(19, 95),  // column 8
     .Text = {" パパのしんちょうは ", A, "センチ（cm）,わたしの しんちょうは ", B, " センチ（cm） パパは なんセンチ 　わたしより　たかいですか？"},
     .Answer = AMinusB},
    {.A = IntRnd(5, 35), .B = IntRnd(5, 15),  // column 9
     .Text = {" ぼくじょうの 牛が 　", A, " ひき　いましたが　　", B, "ひき　ふえました、　なんひきに　なりましたか？"},
     .Answer = APlusB},
    // Row 6
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 0
     .Text = {"せいとが　", A, "れつに　ならんでいます。 1 れつは　", B, " にんですが　１れつだけ　３人　すくないです。 せいとは　なんにん　いますか？"},
     .Answer = ATimesBMinus3},
    {.A = IntRnd(5, 4), .B = IntRnd(5, 5),  // column 1
     .Text = {" わたしの かぞくは ", A, "にん 、 おきゃくさん が ", B, " にん ゆうしょくで よういする 皿は １人４まいとして、ごうけい　皿はなんまい　ひっようですか？"},
     .Answer = APlusBTimesFour},
    {.A = IntRnd(5, 40) * 100, .B = IntRnd(9, 30) * 100,  // column 2
     .Text = {"ぼく は ", A, "グラム で うまれたそうです 、いもうとは ", B, " グラム で うまれました。  なんグラム　おもかったでしょうか？"},
     .Answer = AMinusB},
    {.A = IntRnd(99, 300), .B = IntRnd(15, 25),  // column 3
     .Text = {"たいじゅう　", A, "キロ　の　うしさんも 赤ちゃんのときは、 ", B, "キロ でした。　なんキロ ふえたのですか？"},
     .Answer = AMinusB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 4
     .Text = {" ", A, "こ　はいっている　おかし　を　 ", B, " ふくろ　かいました。となりの子に　１ふくろ　と　３こ　　あげました　のこり　は　なんこ　ですか？"},
     .Answer = ATimesBMinusOneMinus3},
    {.A = IntRnd(5, 35), .B = IntRnd(5, 15),  // column 5
     .Text = {"赤いカードが ", A, "まい、 きいろの カードを ", B, "まい、もっていましたが　いもうとに　に　１２まい、　あにに　６まい　あげました　のこりは　なんまい？"},
     .Answer = APlusBMinus18},
    {.A = IntRnd(5, 5), .Order = AOnly,  // column 6
     .Text = {" たんじょうび会のあんないに はがき を ", A, "まい だしました。はがき １まいの ゆうびんりょうきんは １まい　５０円 に なります　はがき代は　ぜんぶで　いくらですか？"},
     .Answer = FiftyA},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 7
     .Text = {"たてが　", A, "メートル、よこが　", B, "メートル の　おおたこの　めんせきは　なん平方メートル　ですか？（ヒント　たて×よこ＝めんせき）"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 8
     .Text = {"　めすのカブトムシ　", A, "ひき　います、１ぴきが　へいきん　", B, "ひき　こどもを　うむと　こどもは　ごうけい　なんひき　うまれますか？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 10), .B = IntRnd(5, 5),  // column 9
     .Text = {" かぞくで つりに いきました。 パパ が ", A, "ひき、ぼくが　", B, "ひき、 ママが ５ひき つりました。　ぜんぶで なんひき つりましたか？"},
     .Answer = APlusBPlus5},
    // Row 7
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 0
     .Text = {"家（いえ）で パーティを ひらきます。からあげ を　１人　４こ よういします。おとなの人が　", A, " 人 、こども が ", B, " 人　きます　からあげは　なんこ　つくりればいいですか ？"},
     .Answer = APlusBTimesFour},
    {.A = IntRnd(5, 2), .B = IntRnd(5, 4),  // column 1
     .Text = {" テーブルに メロンが　　", A, " こ、なし が　", B, "こ　あります。２こ　たべました　のこりの　くだものは　なんこ　ですか？"},
     .Answer = APlusBMinus2},
    {.A = IntRnd(5, 30), .B = IntRnd(10, 19),  // column 2
     .Text = {"おとこの人の　ねんれいは　", A, "さい　の おんなの人は　", B, "　さい、　としのさは なんさいですか？"},
     .Answer = AMinusB},
    {.A = IntRnd(5, 35), .B = IntRnd(5, 15),  // column 3
     .Text = {"たいじゅう　　", A, " キロ　の　の　男の子　と ", B, " キロ　の　女の子　たいじゅうの　さ　は　なんキロ　ですか？"},
     .Answer = AMinusB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 4
     .Text = {"たてに ", A, "こ　よこに　 ", B, "こ　はいっている　おかし　を　となりの子に", A, "　こ　あげました　のこり　は　なんこ　ですか？"},
     .Answer = ATimesBMinusA},
    {.A = IntRnd(9, 75), .B = IntRnd(5, 15),  // column 5
     .Text = {"赤い ふーせん　が　", A, "こ　あります。 ", B, " にんの こどもに  ３こ ずつくばります、　のこりは　なんこですか？"},
     .Answer = AMinusThreeB},
    {.A = IntRnd(9, 5), .B = IntRnd(5, 1),  // column 6
     .Text = {"１０円　を ", A, " まい、５円 を ", B, " まい、　１円 を ", B, " まい　もっています、　ごうけい　なん円　ありますか？"},
     .Answer = TenAPlusFiveBPlusB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 7
     .Text = {"1　だんの　たなに　1 リットル　の　ペットボトル　が　", A, "本　あります、たなは　", B, "　だんあります。　ごうけい　なんリットル　ありますか？"},
     .Answer = ATimesB},
    {.A = IntRnd(25, 55), .B = IntRnd(9, 10),  // column 8
     .Text = {" どうぶつおうこくに いぬが　", A, "　ひき　いました。ことし　", B, " ひき　ふえました　ごうけい　なんひき　ですか？"},
     .Answer = APlusB},
    {.A = IntRnd(3, 3), .B = IntRnd(5, 15),  // column 9
     .Text = {" とりかごに　が　とり が ", A, "羽（わ）はいっています、 とりかごは　", B, " かご　あります。　ごうけい なん羽（わ）　いますか？"},
     .Answer = ATimesB},
    // Row 8
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 0
     .Text = {"せいとが　", A, " れつに おなじにんずう　ならんでいます。　あいちゃんは　まえから　", B, "ばんめ　です　うしろには　３にん　います　せいとは　ぜんいんで　なんにんいますか ？"},
     .Answer = ATimesBPlusThree},
    {.A = IntRnd(5, 45), .B = IntRnd(9, 1),  // column 1
     .Text = {" うんどうかい で たまいれを あかぐみ と あおぐみで きょうそうしました。あおぐみが ", A, "こ いれ、", B, " こ さで かちました 。あかぐみは なんこ いれましたか？"},
     .Answer = AMinusB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 6) * 10,  // column 2
     .Text = {"うんどうかい の　リレーきょうそう　", A, "　人　で　 １人　", B, "メートル を はしります。 せんしゅ　ぜんいんで　なんメートル　はしりますか？"},
     .Answer = ATimesB},
    {.A = IntRnd(9, 1), .B = IntRnd(8, 2),  // column 3
     .Text = {"おもさ　", A, "キロ　の　の　さかなが　", B, "　びき　とれました　ごうけい　なんキロ　ですか？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 4
     .Text = {" ", A, "こ　はいっている　おかしを ", B, " はこ かいました　ごうけい なんこ　ですか？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 5
     .Text = {" おじさん は 毎日　たばこを　へいきんで　", A, "　本　すいます　 ", B, "　日で　何本　すいますか？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .B = IntRnd(6, 5),  // column 6
     .Text = {" アリさんは　１びょうに　", A, " ミリ　すすみました ", B, "　びょう　たつと　なんミリ　すすみましたか ？"},
     .Answer = ATimesB},
    {.A = IntRnd(5, 5), .Order = AOnly,  // column 7
     .Text = {"やきゅう の しあいが ", A, "かい まで　すすみました。アウトを　なんかいとったでしょう？　（ヒント、３つ　アウト　で　１回　おわり）"},
     .Answer = ThreeA},
    {.A = IntRnd(9, 35), .B = IntRnd(9, 15),  // column 8
     .Text = {"ありが　穴から　", A, "ひき　でてきました。そのあと　", B, " ひき　ふえました　ごうけい　なんひき　ですか？"},
     .Answer = APlusB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 9
     .Text = {" ", A, "人　のせた　ゴンドラ　が　", B, " 回　山に　のぼりました。　　なん人　の　ひとが　のぼりましたか？"},
     .Answer = ATimesB},
    // Row 9
    {.A = IntRnd(5, 30), .B = IntRnd(4, 6),  // column 0
     .Text = {"1、２年生の　クラスは　せいとすう　へいきん　", A, " 人です。　クラスのかずは　", B, "です、　せいとは　ごうけい　なんにんいますか ？"},
     .Answer = ATimesB},
    {.A = IntRnd(59, 1), .Order = AOnly,  // column 1
     .Text = {" 時計の　びょうしんが　", A, " かいてん　すると　長いはり　は　", A, " めもり　すすみます。なん分　たちましたか？"},
     .Answer = AItself},
    {.A = IntRnd(12, 1), .Order = AOnly,  // column 2
     .Text = {" 時計の 長いはりが　", A, " かいてん　すると　短いはり　は　めもり　５×", A, " こ　すすみます。なんじかん　たちましたか？"},
     .Answer = AItself},
    {.A = IntRnd(5, 1), .B = IntRnd(6, 6),  // column 3
     .Text = {"時計の　短いはりが　", A, " から　", B, " へと　すすみました。なんじかん　たちましたか？"},
     .Answer = BMinusA},
    {.A = IntRnd(11, 1), .Order = BIsAPlusOne,  // column 4
     .Text = {" 時計の　短いはりが　", A, " と　", B, " の　あいだに　あります。　なんじですか？"},
     .Answer = AItself},
    {.A = IntRnd(11, 1), .B = IntRnd(4, 1),  // column 5
     .Text = {"時計の　ながいはりが　", A, " の　すうじ　から　", B, " めもりのところに　あります。　なんぷん　ですか？"},
     .Answer = FiveAPlusB},
    {.A = IntRnd(5, 35), .B = IntRnd(9, 1),  // column 6
     .Text = {"１０円　を　", A, "まい、　５円を　", B, "まい　もっています、　なん円　ありますか？"},
     .Answer = TenAPlusFiveB},
    {.A = IntRnd(9, 1), .B = IntRnd(9, 1),  // column 7
     .Text = {"１００円　を　", A, "まい、　１０円を　", B, "まい、　１円を　", B, "まい、　もっています、　なん円　ありますか？"},
     .Answer = HundredAPlusTenBPlusB},
    {.A = IntRnd(9, 1), .B = IntRnd(9, 1),  // column 8
     .Text = {"１００円　を　", A, "まい、　５０円を　", B, "まい、　５円を　", B, "まい、　もっています、　なん円　ありますか？"},
     .Answer = HundredAPlusFiftyBPlusFiveB},
    {.A = IntRnd(2, 1), .B = IntRnd(9, 1),  // column 9
     .Text = {"５００円　を　", A, "まい、　５０円を　", B, "まい、　５円を　", B, "まい、　もっています、　なん円　ありますか？"},
     .Answer = FiveHundredAPlusFiftyBPlusFiveB},
    // Row 10
    {.A = IntRnd(11, 1), .B = IntRnd(6, 1),  // column 0, its text ends with a straight double quote
     .Text = {"時計の　短いはりが　午前　", A, " から 午後　", B, " へと　すすみました。なんじかん　たちましたか？", "\""},
     .Answer = TwelveMinusAPlusB},
    {.A = IntRnd(15, 1), .B = IntRnd(9, 1),  // column 1
     .Text = {"１０００円　を　", A, "まい、５００円を　", B, "まい、　１００円を　", B, "まい、もっています　なん円　ありますか？"},
     .Answer = ThousandAPlusFiveHundredBPlusHundredB},
    {.A = IntRnd(5, 7), .B = IntRnd(15, 22),  // column 2
     .Text = {"　", A, "さい　の　おとこのこは　あと　なんねん　で おとうさん　の　とし　", B, "さい　になりますか？"},
     .Answer = BMinusA},
    {.A = IntRnd(19, 10), .B = IntRnd(5, 15),  // column 3
     .Text = {"５００円　を　", A, "まい、１００円を　", B, "まい、　５０円を　", B, "まい、もっています　なん円　ありますか？"},
     .Answer = FiveHundredAPlusHundredBPlusFiftyB},
    {.A = IntRnd(5, 15), .B = IntRnd(5, 5),  // column 4
     .Text = {" ", A, "こ　はいっている　おかし　を　となりの子に　", B, " こ　あげました　のこり　は　なんこ　ですか？"},
     .Answer = AMinusB},
    {.A = IntRnd(9, 15), .B = IntRnd(9, 15),  // column 5
     .Text = {"赤いかみの　たての　ながさ　", A, "センチ　よこの　ながさ　　", B, "センチ　 1しゅう　すると　なんセンチ　ですか？"},
     .Answer = TwoAPlusTwoB},
    {.A = IntRnd(9, 15), .B = IntRnd(9, 1),  // column 6
     .Text = {"１００円　を　", A, "　まい、５０円を　", B, "まい　もっています、　なん円　ありますか？"},
     .Answer = HundredAPlusFiftyB},
    {.A = IntRnd(5, 5), .B = IntRnd(5, 5),  // column 7
     .Text = {"あおい　かみの　たての　ながさ　", A, "センチ　よこの　ながさ　", B, "センチ　 めんせきは　なんへいほうセンチ　ですか？"},
     .Answer = ATimesB},
    {.A = IntRnd(6, 4), .B = IntRnd(5, 5),  // column 8
     .Text = {A, " センチの　カブトムシを　", B, " ひき　もっています　たてに　ならべると　ごうけい　なんセンチ　ですか？"},
     .Answer = ATimesB},
    {.A = IntRnd(6, 4), .B = IntRnd(5, 5),  // column 9
     .Text = {" アリが　", A, "ひき　います。　", B, "ミリ　の　ながさ　として　たてにならぶと　なんミリ　に　なりますか？"},
     .Answer = ATimesB},
};
// clang-format on

} // namespace

// Row runs from 1 to 10 and column from 0 to 9, as Form10 passes them. With ten entries to a row,
// row 3 column 4 is entry (3 − 1) × 10 + 4 = 24, and row 10 column 9 is the last entry, 99.
// Callers must keep to those ranges.
const WordProblem& WordProblemOf(int row, int column) {
    return Problems[(row - 1) * GridSize + column];
}

// Walks the pieces in order, writing Str(a) for each A slot, Str(b) for each B slot and the
// fragment otherwise. A slot may appear more than once, as in row 7 column 4, where A is given
// twice, and every copy shows the same value. Nothing is added between pieces, so the blanks
// around the numbers come from the fragments.
std::string ProblemText(const WordProblem& p, value::Single a, value::Single b) {
    std::string text;
    for (const Piece& piece : p.Text) {
        if (piece.Op == Operand::A)
            text += value::Str(a);
        else if (piece.Op == Operand::B)
            text += value::Str(b);
        else
            text += piece.Fragment;
    }
    return text;
}

// Computes in Single from the same operands that were drawn and shown. Whole operands and results
// stay exact below 2^24, which is what lets MarkSheet compare a typed answer with ==. A Formula
// value outside the listed cases drops out of the switch and gives 0.
value::Single ExpectedAnswerOf(Formula f, value::Single A, value::Single B) {
    // clang-format off
    switch (f) {
    // The answer is the shown A itself, as in the clock problems of row 9 columns 1, 2 and 4; for
    // column 4, whose B is A + 1, a drawn 7 expects 7.
    case AItself: return A;
    // A plain sum: A = 12, B = 9 gives 21.
    case APlusB: return A + B;
    // Adds a fixed 5 to the two drawn values, as in row 6 column 9: A = 8, B = 6 gives 19.
    case APlusBPlus5: return A + B + 5;
    // Takes a fixed 2 from the sum, as in row 7 column 1: A = 4, B = 6 gives 8.
    case APlusBMinus2: return A + B - 2;
    // Takes a fixed 7 from the sum, as in row 3 column 9: A = 20, B = 10 gives 23.
    case APlusBMinus7: return A + B - 7;
    // Takes 18 from the sum, the 12 and the 6 that row 6 column 5 writes into its text: A = 30, B
    // = 10 gives 22.
    case APlusBMinus18: return A + B - 18;
    // A is the minuend; row 2 column 1 swaps its draws so that A is not below B. A = 17, B = 12
    // gives 5.
    case AMinusB: return A - B;
    // A = 25, B = 6 gives 25 − 6 + 7 = 26.
    case AMinusBPlus7: return A - B + 7;
    // Takes B and then a fixed 5 from A, as in row 1 column 5: A = 25, B = 7 gives 13.
    case AMinusBMinus5: return A - B - 5;
    // The reverse difference: A = 3, B = 8 gives 5. Row 4 column 2 draws B before A, but this
    // formula still takes A from B.
    case BMinusA: return B - A;
    // Takes the smaller value from the larger, so the result is never negative: A = 20, B = 25
    // gives 5, A = 25, B = 20 also gives 5, and equal values give 0 through the B − A branch.
    case LargerMinusSmaller: return A > B ? A - B : B - A;
    // B counts twice: A = 20, B = 4 gives 12.
    case AMinusTwoB: return A - 2 * B;
    // A = 80, B = 7 gives 80 − 21 = 59.
    case AMinusThreeB: return A - 3 * B;
    // A = 55, B = 6 gives 55 − 30 = 25.
    case AMinusFiveB: return A - 5 * B;
    // A plain product: A = 6, B = 7 gives 42.
    case ATimesB: return A * B;
    // A = 6, B = 7 gives 39.
    case ATimesBMinus3: return A * B - 3;
    // A = 6, B = 7 gives 37.
    case ATimesBMinus5: return A * B - 5;
    // Used by row 1 column 4: A = 6, B = 7 gives 36.
    case ATimesBMinus6: return A * B - 6;
    // Used by row 7 column 4, whose text gives A twice: A = 6, B = 7 gives 42 − 6 = 36.
    case ATimesBMinusA: return A * B - A;
    // B − 1 lots of A, less 3: A = 6, B = 7 gives 6 × 6 − 3 = 33. Without the parentheses it would
    // give 6 × 7 − 1 − 3 = 38.
    case ATimesBMinusOneMinus3: return A * (B - 1) - 3;
    // A times (B + 3), not A × B + 3: A = 6, B = 7 gives 60, where A × B + 3 would give 45.
    case ATimesBPlusThree: return A * (B + 3);
    // The sum is taken before the multiplication by four: A = 7, B = 6 gives 52.
    case APlusBTimesFour: return (A + B) * 4;
    // A drawn 13 gives 87.
    case HundredMinusA: return 100 - A;
    // The product is taken before the subtraction: A = 7, B = 8 gives 100 − 56 = 44, and a product
    // above 100 gives a negative answer.
    case HundredMinusATimesB: return 100 - A * B;
    // Evaluated left to right as (12 − A) + B: A = 9, B = 3 gives 6, not 12 − 12 = 0.
    case TwelveMinusAPlusB: return 12 - A + B;
    // A = 4, B = 10 gives 29 + 10 − 4 = 35.
    case TwentyNinePlusBMinusA: return 29 + B - A;
    // A counts twice: A = 60, B = 70 gives 190.
    case TwoAPlusB: return 2 * A + B;
    // A = 20, B = 15 gives 70.
    case TwoAPlusTwoB: return 2 * A + 2 * B;
    // A drawn 7 gives 21.
    case ThreeA: return 3 * A;
    // A = 3, B = 2 gives 17.
    case FiveAPlusB: return 5 * A + B;
    // A drawn 8 gives 400.
    case FiftyA: return 50 * A;
    // A drawn 6 gives 600.
    case HundredA: return 100 * A;
    // A = 12, B = 7 gives 120 + 35 = 155.
    case TenAPlusFiveB: return 10 * A + 5 * B;
    // B is counted once at 5 and once at 1, because row 7 column 6 uses B for two kinds of coin: A
    // = 9, B = 3 gives 90 + 15 + 3 = 108.
    case TenAPlusFiveBPlusB: return 10 * A + 5 * B + B;
    // A = 5, B = 6 gives 250 + 60 = 310.
    case FiftyAPlusTenB: return 50 * A + 10 * B;
    // A = 6, B = 5 gives 600 + 250 = 850.
    case HundredAPlusFiftyB: return 100 * A + 50 * B;
    // B is counted at 10 and again at 1: A = 3, B = 4 gives 300 + 40 + 4 = 344.
    case HundredAPlusTenBPlusB: return 100 * A + 10 * B + B;
    // B is counted at 50 and again at 5: A = 2, B = 4 gives 200 + 200 + 20 = 420.
    case HundredAPlusFiftyBPlusFiveB: return 100 * A + 50 * B + 5 * B;
    // A = 2, B = 3 gives 1000 + 150 + 15 = 1165.
    case FiveHundredAPlusFiftyBPlusFiveB: return 500 * A + 50 * B + 5 * B;
    // A = 12, B = 8 gives 6000 + 800 + 400 = 7200.
    case FiveHundredAPlusHundredBPlusFiftyB: return 500 * A + 100 * B + 50 * B;
    // The largest coefficients in the table: A = 10, B = 6 gives 10000 + 3000 + 600 = 13600, still
    // far below 2^24, so the result is exact in Single.
    case ThousandAPlusFiveHundredBPlusHundredB: return 1000 * A + 500 * B + 100 * B;
    }
    // clang-format on
    return 0;
}

} // namespace drills::applied
