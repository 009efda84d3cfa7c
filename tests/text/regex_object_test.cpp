/*
 * Tests RegexObject: one Search compiles a pattern, runs it over a subject and keeps the pattern
 * and its matches; every later read and ReplaceMatches works on what that last Search kept.
 * Indexes of matches and groups start at 1, and any read that is out of range, or that comes
 * before a Search or after a rejected pattern, gives empty text or 0.
 */
#include "text/regex_object.h"

#include <gtest/gtest.h>

#include "text/charset.h"
#include "text_printer.h"

namespace velmora {
namespace {

// Group 1 takes the run of word characters and hyphens after "charset=" and one optional non-word
// byte such as a quote; the lazy ".+?" lets the first "charset=" in the tag win.
const Text kCharsetPattern("<meta.+?charset=[^\\w]?([-\\w]+)");

// ReplaceMatches gives empty text here, not the subject, because no Search has kept one.
TEST(RegexObjectTest, ReadsGiveEmptyResultsBeforeAnySearch) {
  RegexObject regex;
  EXPECT_EQ(regex.GetPattern(), Text());
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), Text());
  EXPECT_EQ(regex.SubMatchText(1, 1), Text());
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.ReplaceMatches(Text("x")), Text());
}

// The unbalanced "(" is rejected, but GetPattern still reports it.
TEST(RegexObjectTest, RejectedPatternReportsFalseAndReadsStayEmpty) {
  RegexObject regex;
  EXPECT_FALSE(regex.Search(Text("(a"), Text("aaa")));
  EXPECT_EQ(regex.GetPattern(), Text("(a"));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), Text());
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.ReplaceMatches(Text("x")), Text());
}

// Unlike a rejected pattern, a valid one with no match gives back the subject whole from
// ReplaceMatches.
TEST(RegexObjectTest, PatternThatMatchesNothingStillRuns) {
  RegexObject regex;
  EXPECT_TRUE(regex.Search(Text("z+"), Text("abc")));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), Text());
  EXPECT_EQ(regex.ReplaceMatches(Text("x")), Text("abc"));
}

// On "a\nB1\nb2", "^b\d" matches B1 and b2 by default (2). Case-sensitive, only b2 matches (1).
// Single line, "^" only sees "a" (0). Without global, the search stops after B1 (1).
TEST(RegexObjectTest, OptionsDefaultToIgnoreCaseMultilineGlobal) {
  struct Case {
    const char* name;
    bool caseSensitive, multiline, global;
    int matches;
  } cases[] = {
      {"defaults", false, true, true, 2},
      {"case-sensitive", true, true, true, 1},
      {"single line", false, false, true, 0},
      {"first match only", false, true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject regex;
    EXPECT_TRUE(
        regex.Search(Text("^b\\d"), Text("a\nB1\nb2"), c.caseSensitive, c.multiline, c.global));
    EXPECT_EQ(regex.MatchCount(), c.matches);
  }
}

TEST(RegexObjectTest, FindsTheCharsetOfAMetaTagOnOneLineOnly) {
  struct Case {
    const char *subject, *charset;
  } cases[] = {
      {"<META CHARSET=\"UTF-8\">", "UTF-8"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">", "big5"},
      {"<meta charset=x_y-1>", "x_y-1"},
      {"<meta\ncharset=\"utf-8\">", ""},  // "." stops at the line break
      {"<meta\r\ncharset=\"utf-8\">", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    RegexObject regex;
    EXPECT_TRUE(regex.Search(kCharsetPattern, Text(c.subject)));
    EXPECT_EQ(regex.SubMatchText(1, 1), Text(c.charset));
    EXPECT_EQ(regex.SubMatchCount(), c.charset[0] ? 1 : 0);
  }
}

// Index 0, and any index past the count, gives empty text, as does a group that took no part in
// its match.
TEST(RegexObjectTest, IndexesAreOneBased) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("(\\w)(\\d)?"), Text("a1 b")));
  EXPECT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.MatchText(0), Text());
  EXPECT_EQ(regex.MatchText(1), Text("a1"));
  EXPECT_EQ(regex.MatchText(2), Text("b"));
  EXPECT_EQ(regex.MatchText(3), Text());
  EXPECT_EQ(regex.SubMatchText(1, 2), Text("1"));
  EXPECT_EQ(regex.SubMatchText(2, 2), Text());  // took no part in the match
  EXPECT_EQ(regex.SubMatchText(1, 0), Text());
  EXPECT_EQ(regex.SubMatchText(1, 3), Text());
  EXPECT_EQ(regex.SubMatchCount(), 2);
}

// The position is the zero-based byte offset. In "xx中abc" the character takes bytes 2 and 3, so
// "abc" starts at 4. In "中文key=val", "val" starts at 8.
TEST(RegexObjectTest, PositionsAreByteOffsetsInTheSubject) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("abc"), GbkText(u8"xx中abc")));
  int position = -1;
  EXPECT_EQ(regex.MatchText(1, &position), Text("abc"));
  EXPECT_EQ(position, 4);  // "FirstIndex" is 3: the Chinese character is one unit, two bytes

  ASSERT_TRUE(regex.Search(Text("key=(\\w+)"), GbkText(u8"中文key=val")));
  EXPECT_EQ(regex.SubMatchText(1, 1, &position), Text("val"));
  EXPECT_EQ(position, 8);

  // When nothing matches, the out-parameter is left as it was.
  position = 99;
  EXPECT_EQ(regex.MatchText(2, &position), Text());
  EXPECT_EQ(position, 99);  // no such match: nothing to place
}

// The sixth argument turns each "#引号" into a double quote before the pattern is compiled, and
// GetPattern then shows the pattern with the quotes in place.
TEST(RegexObjectTest, ExpandsTheQuoteTokenOnlyWhenAsked) {
  RegexObject regex;
  Text pattern = GbkText(u8"a=#引号(\\w+)#引号");
  ASSERT_TRUE(regex.Search(pattern, Text("a=\"v\""), false, true, true, true));
  EXPECT_EQ(regex.GetPattern(), Text("a=\"(\\w+)\""));
  EXPECT_EQ(regex.SubMatchText(1, 1), Text("v"));

  ASSERT_TRUE(regex.Search(pattern, Text("a=\"v\"")));
  EXPECT_EQ(regex.GetPattern(), pattern);
  EXPECT_EQ(regex.MatchCount(), 0);
}

// "$1" brings in group 1, and A2 matches because of the default ignore-case. With no argument,
// each match is removed.
TEST(RegexObjectTest, ReplacesTheMatchesOfTheLastSearch) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("a(\\d)"), GbkText(u8"a1 中 A2")));
  EXPECT_EQ(regex.ReplaceMatches(Text("<$1>")), GbkText(u8"<1> 中 <2>"));
  EXPECT_EQ(regex.ReplaceMatches(), GbkText(u8" 中 "));

  ASSERT_TRUE(regex.Search(Text("a(\\d)"), Text("a1 a2"), false, true, false));
  EXPECT_EQ(regex.ReplaceMatches(Text("<$1>")), Text("<1> a2"));
}

// The copy keeps its own matches and subject, so a new Search on the original does not change
// them.
TEST(RegexObjectTest, CopyKeepsItsOwnResults) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("\\d+"), Text("12 34")));
  RegexObject copy = regex;
  ASSERT_TRUE(regex.Search(Text("x"), Text("y")));
  EXPECT_EQ(copy.MatchCount(), 2);
  EXPECT_EQ(copy.MatchText(2), Text("34"));
  EXPECT_EQ(copy.ReplaceMatches(Text("n")), Text("n n"));
}

}  // namespace
}  // namespace velmora
