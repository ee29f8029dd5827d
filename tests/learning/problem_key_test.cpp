// Problem keys: every key a sheet makes reads back as the numbers it was made of, in the form
// it was asked; keys that are not arithmetic (a clock reading, a word-problem cell) read as no
// fact; the forms of one fact read as that one fact.
#include "learning/problem_key.h"
#include "learning/weak_spots.h"

#include <gtest/gtest.h>

using namespace learning;

namespace {

TEST(ProblemKeys, EveryMakersKeyReadsBackAsItsNumbers) {
    using Op = Arithmetic::Op;
    struct Case {
        std::string Key; // as the maker wrote it
        const char* Written;
        Arithmetic Read;
        const char* Answer;
    };
    const Case cases[] = {
        {sumKey(35, 48), "35+48", {Op::Plus, 35, 48}, "83"},
        {sumKey(0, 0), "0+0", {Op::Plus, 0, 0}, "0"},
        {differenceKey(73, 29), "73−29", {Op::Minus, 73, 29}, "44"},
        {productKey(7, 8), "7×8", {Op::Times, 7, 8}, "56"},
        {productKey(1152, 2), "1152×2", {Op::Times, 1152, 2}, "2304"},
        {quotientKey(256, 2), "256÷2", {Op::Divide, 256, 2}, "128"},
        {missingFactorKey(7, 56), "7×□=56", {Op::Times, 7, 8, true}, "8"},
        {groupsKey(7, 3), "7が3こ", {Op::Groups, 7, 3}, "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Written);
        EXPECT_EQ(c.Key, c.Written);
        const std::optional<Arithmetic> a = readKey(c.Key);
        ASSERT_TRUE(a);
        EXPECT_EQ(*a, c.Read);
        EXPECT_EQ(keyOf(*a), c.Key);
        EXPECT_EQ(answerOf(*a), c.Answer);
    }
    // A hidden first factor, as an older sheet may have stored it.
    ASSERT_TRUE(readKey("□×6=42"));
    EXPECT_EQ(*readKey("□×6=42"), (Arithmetic{Op::Times, 7, 6, false, true}));
}

TEST(ProblemKeys, KeysThatAreNoArithmeticReadAsNoFact) {
    const std::string keys[] = {
        clockKey(3, 5, Hand::Short), // "3:05 短い針"
        clockKey(12, 30, Hand::Long),
        wordCellKey(3, 2), // a word-problem cell never drawn: not 3−2
        wordCellKey(10, 1, 150, 120),
        "9-3", // an ASCII hyphen is never a minus
        "7×□=40",
        "×8",
        "7×",
        "12÷0",
        "",
        "a+b",
        "7が3",
        "-3−2",
        "12345+1",
    };
    EXPECT_EQ(keys[0], "3:05 短い針");
    EXPECT_EQ(keys[2], "3-2");
    EXPECT_EQ(keys[3], "10-1: 150, 120");
    for (const std::string& k : keys) {
        EXPECT_FALSE(readKey(k)) << k;
        EXPECT_FALSE(factOf(k)) << k;
    }
}

TEST(ProblemKeys, TheFormsOfAFactAreThatOneFact) {
    for (const char* form : {"7×8", "7×□=56", "□×8=56"}) {
        SCOPED_TRACE(form);
        const std::optional<Arithmetic> fact = factOf(form);
        ASSERT_TRUE(fact);
        EXPECT_EQ(factKey(*fact), "7×8");
        EXPECT_EQ(formsOfKey(form), (std::vector<std::string>{"7×8", "7×□=56", "□×8=56"}));
    }
    EXPECT_EQ(formsOfKey("35+48"), std::vector<std::string>{"35+48"});
    EXPECT_EQ(formsOfKey("3-2"), std::vector<std::string>{"3-2"}); // read by its own key
}

} // namespace
