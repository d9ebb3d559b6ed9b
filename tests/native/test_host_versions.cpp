#include "host/netcore_version.h"
#include "host/netcore_version_parser.h"
#include "host/str_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* name;
    bool parses;
    int major;
    int minor;
};

TEST(HostVersionParser, ReadsOnlyWellFormedRuntimeFolderNames) {
    const NameCase cases[] = {
        {"netcore8.0", true, 8, 0},
        {"netcore10.1", true, 10, 1},
        {"netcore08.00", true, 8, 0},
        {"netcore2147483647.0", true, 2147483647, 0},
        {"netcore8", false, 0, 0},
        {"netcore8.0.1", false, 0, 0},
        {"netcore8.x", false, 0, 0},
        {"Netcore8.0", false, 0, 0},
        {"netcore-8.0", false, 0, 0},
        {"netcore.0", false, 0, 0},
        {"netcore8.", false, 0, 0},
        {"netcore+8.0", false, 0, 0},
        {"netcore 8.0", false, 0, 0},
        {"netcore99999999999.0", false, 0, 0},
        {"netcore2147483648.0", false, 0, 0},
        {"net", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const NameCase& c : cases) {
        NetcoreVersion version(-7, -7);
        EXPECT_EQ(try_parse(c.name, version), c.parses) << c.name;
        if (c.parses) {
            EXPECT_EQ(version.major, c.major) << c.name;
            EXPECT_EQ(version.minor, c.minor) << c.name;
        } else {
            EXPECT_EQ(version.major, -7) << c.name << " changed the version";
        }
    }
}

TEST(HostVersionParser, SplitsAtTheOnlyDot) {
    std::string parts[2];
    ASSERT_TRUE(split("8.0", parts));
    EXPECT_EQ(parts[0], "8");
    EXPECT_EQ(parts[1], "0");
    ASSERT_TRUE(split(".", parts));
    EXPECT_EQ(parts[0], "");
    EXPECT_EQ(parts[1], "");
    EXPECT_FALSE(split("80", parts));
    EXPECT_FALSE(split("8.0.1", parts));
}

TEST(HostVersionParser, IntegersArePlainDigitRunsInRange) {
    int value = 0;
    EXPECT_TRUE(try_parse_int("007", value));
    EXPECT_EQ(value, 7);
    for (const char* bad : {"", "-1", "+1", " 1", "1 ", "2147483648", "99999999999999999999"}) {
        value = 42;
        EXPECT_FALSE(try_parse_int(bad, value)) << "'" << bad << "'";
        EXPECT_EQ(value, 42) << "'" << bad << "'";
    }
}

TEST(HostVersionParser, SubstringStopsAtTheFirstNul) {
    const std::string text("ab\0cd", 5);
    EXPECT_EQ(cxxaw_substr(text, 0), "ab");
    EXPECT_EQ(cxxaw_substr(text, 3, 1), "c");
    EXPECT_FALSE(cxxaw_isdigitstr(std::string("1\0"
                                              "2",
                                              3)));
}

TEST(HostVersionParser, VersionsOrderNumerically) {
    EXPECT_TRUE(NetcoreVersion(8, 0) < NetcoreVersion(10, 1));
    EXPECT_TRUE(NetcoreVersion(8, 9) < NetcoreVersion(8, 10));
    EXPECT_TRUE(NetcoreVersion(-1, 5) < NetcoreVersion(0, 0));
    EXPECT_FALSE(NetcoreVersion(8, 0) < NetcoreVersion(8, 0));
    EXPECT_FALSE(NetcoreVersion(9, 0) < NetcoreVersion(8, 5));
}

} // namespace
