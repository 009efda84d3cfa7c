/*
 * Tests the version helpers. PackOsVersion puts major and minor into one number. ParseOsRelease
 * reads them from a release string such as a Linux kernel's. ReadOsVersion turns a reader's result
 * into a packed version, and InitSystemGlobals sets the code page and version globals.
 */
#include "sys/system_globals.h"

#include <gtest/gtest.h>

#include "text/charset.h"

namespace velmora {
namespace {

TEST(SystemGlobalsTest, PacksMajorAndMinor) {
  struct Case {
    std::uint32_t major, minor;
    std::int32_t want;
  } cases[] = {
      {6, 1, 0x0601},  {6, 2, 0x0602},         {6, 3, 0x0603},
      {10, 0, 0x0A00}, {0x1FF, 0x102, 0xFF02},  // only the low 8 bits of each
      {0, 0, 0},
  };
  // Each part keeps only its low 8 bits, major above minor: 0x1FF and 0x102 become 0xFF and 0x02,
  // which gives 0xFF02.
  for (const auto& c : cases) EXPECT_EQ(PackOsVersion(c.major, c.minor), c.want);
}

TEST(SystemGlobalsTest, ReadsMajorAndMinorFromAReleaseString) {
  struct Case {
    const char* release;
    std::int32_t want;
  } cases[] = {
      {"6.1.0-18-amd64", 0x0601},
      {"5.10.0-28-cloud-amd64", 0x050A},
      {"4.19.0-26-686-pae", 0x0413},
      {"6.8.12+bpo-amd64", 0x0608},
      {"3.2", 0x0302},
      {"10.0.19045", 0x0A00},
      {"300.260", 0x2C04},  // packed to 8 bits each
  };
  for (const auto& c : cases) {
    // Starting both at 77 shows that a successful parse writes both numbers, for example minor 0
    // in "10.0.19045".
    std::uint32_t major = 77, minor = 77;
    EXPECT_TRUE(ParseOsRelease(c.release, major, minor)) << c.release;
    EXPECT_EQ(PackOsVersion(major, minor), c.want) << c.release;
  }
}

TEST(SystemGlobalsTest, AnUnreadableReleaseLeavesTheNumbersAlone) {
  // A major and a minor must both be there as leading digits split by a dot, and a major too large
  // to read is refused. Any refusal leaves both outputs untouched.
  for (const char* release : {"", "abc", "6", "6.", ".1", "6-1", "x6.1", "99999999999.1"}) {
    std::uint32_t major = 77, minor = 78;
    EXPECT_FALSE(ParseOsRelease(release, major, minor)) << release;
    EXPECT_EQ(major, 77u) << release;
    EXPECT_EQ(minor, 78u) << release;
  }
}

TEST(SystemGlobalsTest, AFailedReadGivesVersionZero) {
  struct Case {
    const char* reader;
    OsVersionReader read;
    std::int32_t want;
  } cases[] = {
      {"fails", [](std::uint32_t&, std::uint32_t&) { return false; }, 0},
      {"fails after writing the major",
       [](std::uint32_t& major, std::uint32_t&) {
         major = 6;
         return false;
       },
       0},
      {"fails after writing both",
       [](std::uint32_t& major, std::uint32_t& minor) {
         major = 6;
         minor = 1;
         return false;
       },
       0},
      {"Windows 8.1",
       [](std::uint32_t& major, std::uint32_t& minor) {
         major = 6;
         minor = 3;
         return true;
       },
       0x0603},
  };
  // A reader that reports failure gives 0 even after writing numbers, so a partial write never
  // reaches the version.
  for (const auto& c : cases) EXPECT_EQ(ReadOsVersion(c.read), c.want) << c.reader;
}

// Every system this runs on is newer than 3.0: Linux 3 or Windows 6.
TEST(SystemGlobalsTest, InitSetsTheCodePageAndReadsTheRunningSystem) {
  // Zeroing both first shows that InitSystemGlobals itself writes them.
  DefaultCodePage = 0;
  OsVersion = 0;
  InitSystemGlobals();
  EXPECT_EQ(DefaultCodePage, 936);
  EXPECT_GE(OsVersion, 0x0300);
  EXPECT_LE(OsVersion, 0xFFFF);
}

}  // namespace
}  // namespace velmora
