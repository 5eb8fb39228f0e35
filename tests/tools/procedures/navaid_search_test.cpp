// The navaid and fix search on small fixture files.

#include "platform/text/errors.h"
#include "scratch_folder.h"
#include "tools/procedures/model/navaid_search.h"

#include <cmath>

using namespace procedures;

namespace {

// A 61-character navaid line: name, ident, type, latitude degrees (3
// columns) and millionths, longitude degrees (4 columns) and millionths,
// frequency.
std::string navaid(const std::string& ident, const std::string& latDeg = " 45",
                   const std::string& lonDeg = " 005", const std::string& latFrac = "000000",
                   const std::string& type = "VOR ")
{
    std::string name = "NAME OF " + ident;
    name.resize(24, ' ');
    std::string id = ident;
    id.resize(4, ' ');
    return name + id + " " + type + latDeg + "." + latFrac + lonDeg + ".000000" + "112.300";
}

// A fix line: ident in columns 1-5 and again from column 25.
std::string fix(const std::string& ident, const std::string& latDeg = " 45",
                const std::string& latFrac = "000000", const std::string& colsFrom25 = "")
{
    std::string head = ident;
    head.resize(24, ' ');
    std::string tail = colsFrom25.empty() ? ident : colsFrom25;
    tail.resize(5, ' ');
    return head + tail + latDeg + "." + latFrac + " 005.000000";
}

std::vector<std::string> idents(const NavaidList& list)
{
    std::vector<std::string> out;
    for (const TNAVAID& e : list)
        out.push_back(e.Ident + "/" + e.NavType);
    return out;
}

} // namespace

class NavaidSearchTest : public ScratchFolder
{
protected:
    NavaidList search(const std::string& text, long double lat = 45, long double lon = 5)
    {
        NavaidList list{TNAVAID{"OLD", "", 0, 0, "", 0, 0}};
        db().SearchNavaidDatabase(text, lat, lon, list);
        return list;
    }
    NavaidDatabase& db()
    {
        if (!db_) db_ = std::make_unique<NavaidDatabase>(folder);
        return *db_;
    }
    std::unique_ptr<NavaidDatabase> db_;
};

TEST_F(NavaidSearchTest, PrefixFindsNavaidsThenFixesAndAFiveLetterIdentOnlyFixes)
{
    write("wpNavAID.txt", {"; comment", navaid("AB"), navaid("ABC"), navaid("ABCD"), navaid("ABD"),
                           navaid("XABC")});
    write("wpNavFIX.txt", {fix("ABCDE"), fix("XYZ", " 45", "000000", "ABCQ"), fix("ABC"),
                           fix("ZZZZZ"), fix("ABCXY", " 45", "000000", "QQQ")});
    // All at the reference, so the exchange sort leaves file order.
    EXPECT_EQ(idents(search("ABC")), (std::vector<std::string>{"ABC/VOR ", "ABCD/VOR ", "ABCDE/FIX",
                                                               "XYZ  /FIX", "ABC  /FIX"}));
    EXPECT_EQ(idents(search("ABCXY")), (std::vector<std::string>{"ABCXY/FIX"}));
    EXPECT_EQ(idents(search("AB")).size(), 7u);
    // Too short, too long, lower case: nothing (and the old content is gone).
    for (const char* none : {"A", "ABCDEF", "abc", ""})
        EXPECT_TRUE(search(none).empty()) << none;
}

TEST_F(NavaidSearchTest, EntriesAreReadFromTheirColumns)
{
    write("wpNavAID.txt", {navaid("ABCD", " -0", "-001", "500000", "NDB "),
                           navaid("KLM", "-12", " 010", "250000")});
    write("wpNavFIX.txt", {fix("ABCDE", "-00", "500000")});
    const NavaidList all = search("ABCD", 0, 5);
    ASSERT_EQ(all.size(), 2u);
    // The navaid keeps its four ident characters; minus zero degrees with the
    // sign in the second column still makes the latitude negative.
    const TNAVAID& nav = all[1];
    EXPECT_EQ(nav.Ident, "ABCD");
    EXPECT_EQ(nav.Name, "NAME OF ABCD            ");
    EXPECT_EQ(nav.NavType, "NDB ");
    EXPECT_EQ(nav.Lat, -0.5L);
    EXPECT_EQ(nav.Lon, -1.0L);
    EXPECT_NEAR(static_cast<double>(nav.Frequency), 112.3, 1e-12);
    EXPECT_EQ(all[0].Ident, "ABCDE");
    EXPECT_EQ(all[0].Name, "ABCDE");
    EXPECT_EQ(all[0].Lat, -0.5L);
    EXPECT_EQ(all[0].Frequency, 0);
    EXPECT_NEAR(static_cast<double>(all[0].Distance), 30.0, 1e-9);

    const NavaidList klm = search("KLM", 0, 10);
    ASSERT_EQ(klm.size(), 1u); // a single hit gets its distance too
    EXPECT_EQ(klm[0].Lat, -12.25L);
    EXPECT_NEAR(static_cast<double>(klm[0].Distance), 735.0, 1e-9);

    // A 62-character line reads the frequency from columns 55-58 and 60-61.
    write("wpNavAID.txt", {navaid("KLM").substr(0, 54) + "1108.450"});
    EXPECT_NEAR(static_cast<double>(search("KLM")[0].Frequency), 1108.45, 1e-9);
}

TEST_F(NavaidSearchTest, EqualDistancesMayChangePlaces)
{
    // From the reference: A and B 2 NM, C 1 NM.
    write("wpNavFIX.txt", {fix("DSTA", "  0", "033333"), fix("DSTB", " -0", "033333"),
                           fix("DSTC", "  0", "016667")});
    EXPECT_EQ(idents(search("DST", 0, 5)),
              (std::vector<std::string>{"DSTC /FIX", "DSTB /FIX", "DSTA /FIX"}));
}

TEST_F(NavaidSearchTest, ABadNumberStopsTheSearchWithWhatWasRead)
{
    write("wpNavAID.txt", {navaid("ABC", " 10"), navaid("ABCD", " 4x"), navaid("ABD")});
    write("wpNavFIX.txt", {fix("ABC")});
    NavaidList list;
    try {
        db().SearchNavaidDatabase("AB", 45, 5, list);
        FAIL() << "no error";
    } catch (const text::ConversionError& e) {
        EXPECT_STREQ(e.what(), "' 4x' is not a valid floating point value");
    }
    // Unsorted (ABC is the farther), no distances, the failing one partly read.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Ident, "ABC");
    EXPECT_EQ(list[0].Lat, 10);
    EXPECT_EQ(list[0].Distance, 0);
    EXPECT_EQ(list[1].Ident, "ABCD");
    EXPECT_EQ(list[1].NavType, "VOR ");
    EXPECT_EQ(list[1].Lat, 0);
    // A bad line that does not match costs nothing.
    EXPECT_EQ(idents(search("ABD")), (std::vector<std::string>{"ABD/VOR "}));
}

TEST_F(NavaidSearchTest, FilesAreSeenAsTheyAreAtEachSearch)
{
    EXPECT_TRUE(search("ABC").empty()); // no files
    write("wpNavFIX.txt", {fix("ABC")});
    EXPECT_EQ(search("ABC").size(), 1u);
    write("wpNavAID.txt", {navaid("ABC")});
    write("wpNavFIX.txt", {fix("ABC"), fix("ABCDE")});
    EXPECT_EQ(idents(search("ABC")),
              (std::vector<std::string>{"ABC/VOR ", "ABC  /FIX", "ABCDE/FIX"}));
    std::filesystem::remove(folder / "wpNavFIX.txt");
    EXPECT_EQ(search("ABC").size(), 1u);
}
