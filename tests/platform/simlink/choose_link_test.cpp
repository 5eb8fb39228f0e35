// Which link A320_SIM_SPACE names, and the addresses it takes.

#include "platform/simlink/choose_link.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"

#include <gtest/gtest.h>

using namespace simlink;

// Each spec goes through makeLink, and the dynamic type of the result tells how it was read:
// NetworkLink for a spec that starts with "tcp:", SharedSpace for the rest, so "./tcp:sim-pc:8004"
// is a file. Port 65535 passes while 0 and 65536 do not, and an IPv6 host needs its brackets.
TEST(ChooseLink, TcpNamesAServedSpaceAndAnythingElseAFile)
{
    struct Case
    {
        const char* spec;
        const char* host; // null: a file, "": a bad address
        std::uint16_t port;
    };
    const Case cases[] = {
        {"tcp:127.0.0.1:8004", "127.0.0.1", 8004},
        {"tcp:sim-pc:9000", "sim-pc", 9000},
        {"tcp:[::1]:65535", "::1", 65535},
        {"tcp:sim-pc", "", 0},
        {"tcp:sim-pc:0", "", 0},
        {"tcp:sim-pc:65536", "", 0},
        {"tcp::8004", "", 0},
        {"tcp:::1:8004", "", 0},
        {"tcp:sim-pc:80x", "", 0},
        {"/dev/shm/a320-offsets", nullptr, 0},
        {"./tcp:sim-pc:8004", nullptr, 0},
        {"offsets", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto link = makeLink(c.spec, error);
        ASSERT_TRUE(link) << c.spec;
        if (!c.host) {
            auto* file = dynamic_cast<SharedSpace*>(link.get());
            ASSERT_TRUE(file) << c.spec;
            EXPECT_EQ(file->file(), c.spec);
            EXPECT_EQ(error, "");
            continue;
        }
        auto* net = dynamic_cast<NetworkLink*>(link.get());
        ASSERT_TRUE(net) << c.spec;
        // A bad address still yields a NetworkLink, not null: the reason is in `error`, and open()
        // then fails.
        if (*c.host) {
            EXPECT_EQ(error, "") << c.spec;
            EXPECT_EQ(net->host(), c.host);
            EXPECT_EQ(net->port(), c.port);
        } else {
            EXPECT_NE(error.find("bad simulator address"), std::string::npos) << c.spec;
            EXPECT_FALSE(net->open()) << "never opens";
        }
    }
}

TEST(ChooseLink, TheServeAddressDefaultsToLoopback)
{
    auto a = parseHostPort("8004", "127.0.0.1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->host, "127.0.0.1");
    EXPECT_EQ(a->port, 8004);
    a = parseHostPort("0.0.0.0:8004", "127.0.0.1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->host, "0.0.0.0");
    EXPECT_FALSE(parseHostPort("8004"));
    EXPECT_FALSE(parseHostPort("-1", "127.0.0.1"));
    EXPECT_FALSE(parseHostPort("", "127.0.0.1"));
}
