#include "common/wire/mcdu_key_texts.h"
#include "common/wire/split.h"
#include "common/wire/walk.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace wire;
using Parts = std::vector<std::string_view>;

TEST(SplitMessageParts, CutsAtDoubleHashAndBlanksIncompletePartsOnRequest)
{
    struct Case
    {
        const char* text;
        Parts kept;
        Parts blanked;
    };
    const Case cases[] = {
        // The marker then a plan-length record: both whole, both kept.
        {"#CONNECTED#fin##FPLNlength@3@fin#",
         {"#CONNECTED#fin#", "#FPLNlength@3@fin#"},
         {"#CONNECTED#fin#", "#FPLNlength@3@fin#"}},
        // A read that ends inside a record, and one that begins inside one.
        {"#EWD@-1@fin##ATHR@0@1", {"#EWD@-1@fin#", "#ATHR@0@1"}, {"#EWD@-1@fin#", ""}},
        {"0@fin##EWD@-1@fin#", {"0@fin#", "#EWD@-1@fin#"}, {"0@fin#", "#EWD@-1@fin#"}},
        // Inner "#" of a group record is no boundary.
        {"#IRS@-1#FMGSphase@CLB#fin##QNH@0#fin#",
         {"#IRS@-1#FMGSphase@CLB#fin#", "#QNH@0#fin#"},
         {"#IRS@-1#FMGSphase@CLB#fin#", "#QNH@0#fin#"}},
        // A keyboard record directly followed by a key record: one part.
        {"#MCDUkey@12@KEY@65@fin#MCDUkey@13@LSK1#",
         {"#MCDUkey@12@KEY@65@fin#MCDUkey@13@LSK1#"},
         {""}},
        {"#MCDUkey@3@LSK1##FCUkey@4@HDG+@fin#",
         {"#MCDUkey@3@LSK1#", "#FCUkey@4@HDG+@fin#"},
         {"", "#FCUkey@4@HDG+@fin#"}},
        {"#A@FIN#", {"#A@FIN#"}, {"#A@FIN#"}},
        {"fin#", {"fin#"}, {"fin#"}},
        {"###", {"#", "#", "#"}, {"", "", ""}},
        {"", {""}, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitMessageParts(c.text), c.kept) << c.text;
        EXPECT_EQ(SplitMessageParts(c.text, Incomplete::Blank), c.blanked) << c.text;
    }
}

TEST(FieldWalk, TakesFieldsUpToEachAt)
{
    FieldWalk w("#EGPWS@-1@0@-1@fin#", 7, kServerCut);
    EXPECT_EQ(w.next(), "-1");
    EXPECT_EQ(w.next(), "0");
    EXPECT_FALSE(w.atFin());
    EXPECT_EQ(w.next(), "-1");
    EXPECT_TRUE(w.atFin());
    // Past the last field: no "@" left, fields read empty and the walk stays.
    EXPECT_EQ(w.next(), "");
    EXPECT_EQ(w.rest(), "fin#");
    EXPECT_FALSE(w.hasField());

    FieldWalk shortPart("#EGP", 7, kServerCut);
    EXPECT_EQ(shortPart.next(), "");
}

TEST(FieldWalk, EachReaderKeepsItsOwnCut)
{
    const std::string longField(600, 'b');
    const std::string record = "#X@a@" + longField + "@c@fin#";
    struct Case
    {
        Cut cut;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        // After "a" only 512 characters are kept: the long field loses its "@".
        {kServerCut, {"a", "", ""}},
        {kClientCut, {"a", "", ""}},
        {kNoCut, {"a", longField, "c"}},
    };
    for (const auto& c : cases) {
        FieldWalk w(record, 3, c.cut);
        for (const auto& f : c.fields)
            EXPECT_EQ(w.next(), f);
    }
    // The cut after the keyword: the server reads a long first field whole.
    const std::string first = "#X@" + longField + "@c@fin#";
    EXPECT_EQ(FieldWalk(first, 3, kServerCut).next(), longField);
    EXPECT_EQ(FieldWalk(first, 3, kClientCut).next(), "");
}

TEST(FieldWalk, KeyBodyIsFiftyCharacters)
{
    FieldWalk key("#FCUkey@5@HDG+@fin#", 8, kKeyBodyCut);
    EXPECT_EQ(key.next(), "5");
    EXPECT_EQ(key.rest(), "HDG+@fin#");
    // A number that fills the body leaves no "@" in it: no number at all.
    const std::string longNumber = "#FCUkey@" + std::string(50, '1') + "@HDG+@fin#";
    EXPECT_EQ(FieldWalk(longNumber, 8, kKeyBodyCut).next(), "");
}

TEST(FieldWalk, RepeatedGroupsStopAtFinOrWhenFieldsRunOut)
{
    auto count = [](std::string_view part) {
        FieldWalk w(part, 4, kServerCut);
        w.next(); // leading count
        int groups = 0;
        while (!w.atFin() && w.hasField()) {
            w.next();
            w.next();
            ++groups;
        }
        return groups;
    };
    EXPECT_EQ(count("#PT@2@A@1@B@2@fin#"), 2);
    EXPECT_EQ(count("#PT@2@A@1@B"), 1) << "a cut record ends the loop";
}

TEST(GroupWalk, FindsItemsInOrderAndSkipsAbsentOnes)
{
    GroupWalk g("#IRS@-1#FMGSphase@CLIMB#APFDva@#V1@140#fin#", 5);
    EXPECT_EQ(g.first(), "-1");
    EXPECT_EQ(g.item("#FMGSphase@"), "CLIMB");
    EXPECT_EQ(g.item("#APFDve@"), std::nullopt) << "absent: nothing consumed";
    EXPECT_EQ(g.item("#APFDva@"), "");
    EXPECT_EQ(g.item("#V1@"), "140");
    EXPECT_EQ(g.rest(), "#fin#");
    EXPECT_EQ(g.item("#VR@"), std::nullopt);

    GroupWalk cut("#QNH@0#TRANSalt@50", 5);
    EXPECT_EQ(cut.first(), "0");
    EXPECT_EQ(cut.item("#TRANSalt@"), "") << "no closing '#': empty value";
}

TEST(McduKeyTexts, NoKeyTextBeginsAnother)
{
    // The server takes the key whose text a received text begins with; that
    // is one key only while no text begins another, the keyboard's included.
    std::vector<std::string_view> texts(wire::McduKeyTexts.begin(), wire::McduKeyTexts.end());
    texts.push_back(wire::McduKeyboardText);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            if (i == j || texts[i].empty()) continue;
            EXPECT_FALSE(texts[j].starts_with(texts[i])) << texts[i] << " / " << texts[j];
        }
}
