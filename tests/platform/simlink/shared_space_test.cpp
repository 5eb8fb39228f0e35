#include "platform/simlink/shared_space.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using simlink::SharedSpace;
namespace fs = std::filesystem;

class SpaceFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    fs::path file = dir.path().toStdString() + "/space";
    std::string error;
};

TEST_F(SpaceFile, OpenWaitsForTheHostToCreateTheSpace)
{
    SharedSpace link(file);
    EXPECT_FALSE(link.open());
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    EXPECT_EQ(fs::file_size(file), 0x10000u);
    ASSERT_TRUE(link.open());

    std::uint16_t word = 999;
    ASSERT_TRUE(link.write(0x66C0, 2, &word) && link.process());
    // Creating again keeps the space and what it holds.
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace other(file);
    std::uint16_t seen = 0;
    ASSERT_TRUE(other.open() && other.read(0x66C0, 2, &seen) && other.process());
    EXPECT_EQ(seen, 999);
}

TEST_F(SpaceFile, AFileOfAnotherSizeIsNoSpace)
{
    std::ofstream(file) << "not a space";
    SharedSpace link(file);
    EXPECT_FALSE(link.open());
    EXPECT_FALSE(SharedSpace::create(file, error));
    EXPECT_NE(error.find("not an offset space"), std::string::npos) << error;
    fs::remove(file);
    EXPECT_FALSE(SharedSpace::remove(file, error));
    EXPECT_NE(error.find("no offset space"), std::string::npos) << error;
}
