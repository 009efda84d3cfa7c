/*
 * Table-driven checks of the command-line program's parts, each run on its own without a network
 * or a child process: the download file name, the input list reader, the resume decision for a
 * partial file, argument parsing and the progress line. Each test walks an array of cases through
 * one function and tags any failure with that case's inputs or description. DecideResume's result
 * also feeds DownloadComplete, so the two are checked together.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_line.h"
#include "cli/download_name.h"
#include "cli/input_list.h"
#include "cli/progress_line.h"
#include "net/resume_decision.h"

namespace velmora {
namespace {

// The table pins the naming rules: each byte of the song ID outside the plain set becomes one
// underscore (so "../../" gives six), an empty ID becomes "song", an ID is cut to 100 characters,
// and the Windows device names get a leading underscore. An extension comes only from the last dot
// of a non-empty last path segment, and only when it is at most eight plain characters.
TEST(DownloadFileNameTest, NameIsPlainWhateverTheIdAndAddressHold) {
  struct Case {
    std::string songId, address, name;
  } cases[] = {
      {"215257", "http://h/a/b.mp3", "215257.mp3"},
      {"215257", "http://h/a/b.MP3?x=1.exe#f.sh", "215257.MP3"},
      {"215257", "http://h/a/b.flac/", "215257"},            // the last segment is empty
      {"215257", "http://h.mp3", "215257"},                  // a host is no file
      {"215257", "http://h/a.tar.gz", "215257.gz"},          // the last dot counts
      {"215257", "http://h/a.m%2Fp3", "215257"},             // escapes are not plain
      {"215257", "http://h/a.abcdefgh", "215257.abcdefgh"},  // 8 characters at most
      {"215257", "http://h/a.abcdefghi", "215257"},
      {"215257", "http://h/a.", "215257"},
      {"215257", "http://h/a.\xE6\xAD\x8C", "215257"},
      {"../../etc/passwd", "http://h/a.mp3", "______etc_passwd.mp3"},
      {"..", "http://h/a", "__"},
      {"", "http://h/a.mp3", "song.mp3"},
      {"-n", "http://h/a.mp3", "_n.mp3"},
      {"a b\x01\x7F\xE6\xAD\x8C", "http://h/a.mp3", "a_b_____.mp3"},
      {std::string(150, 'x'), "http://h/a.mp3", std::string(100, 'x') + ".mp3"},
      {"..\\..\\x", "http://h/a.mp3", "______x.mp3"},
      // Windows opens a device, not a file, for these names, whatever the extension.
      {"NUL", "http://h/a.mp3", "_NUL.mp3"},
      {"con", "http://h/a", "_con"},
      {"Com1", "http://h/a.mp3", "_Com1.mp3"},
      {"lpt9", "http://h/a.mp3", "_lpt9.mp3"},
      {"aux", "http://h/a.mp3", "_aux.mp3"},
      {"prn", "http://h/a.mp3", "_prn.mp3"},
      {"COM10", "http://h/a.mp3", "COM10.mp3"},
      {"NULL", "http://h/a.mp3", "NULL.mp3"},
  };
  // Streaming both inputs names the failing case, since the table has no description field.
  for (const auto& c : cases)
    EXPECT_EQ(DownloadFileName(c.songId, c.address), c.name) << c.songId << " " << c.address;
  // The partial name is the final name plus ".part", which the resume tests in the process test
  // expect on disk.
  EXPECT_EQ(PartialFileName("1.mp3"), "1.mp3.part");
}

TEST(ReadInputListTest, BlankAndCommentLinesAreSkipped) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> inputs;
  } cases[] = {
      {"LF and CR LF",
       "# list\n\n  1  \r\n\t#2\n \t\r\n3#4\nplay_detail/5",
       {"1", "3#4", "play_detail/5"}},
      {"a byte order mark before an input",
       "\xEF\xBB\xBF"
       "1\r\n2\r\n",
       {"1", "2"}},
      {"a byte order mark before a comment", "\xEF\xBB\xBF# list\r\n1", {"1"}},
      {"a mark later on is the input's own",
       "1\n\xEF\xBB\xBF"
       "2",
       {"1",
        "\xEF\xBB\xBF"
        "2"}},
      {"half a mark",
       "\xEF\xBB"
       "1",
       {"\xEF\xBB"
        "1"}},
  };
  // Each case goes through a stream, as a list file or standard input would. Lines lose
  // surrounding spaces, tabs and CR, so a line is blank or a comment once trimmed. A '#' starts a
  // comment only at the trimmed start, which keeps "3#4". Only a complete byte order mark at the
  // very start is dropped.
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(ReadInputList(in), c.inputs) << c.what;
  }
}

// kept is the size of the partial file on disk, and an expectedSize of -1 means the total is
// unknown. For example, 206 with "bytes 120-499/500" and 120 kept appends and expects 500. A range
// starting anywhere but at kept, or a missing Content-Range, is refused.
TEST(DecideResumeTest, EachAnswerDecidesWhatBecomesOfThePartialFile) {
  using Action = ResumeDecision::Action;
  struct Case {
    const char* what;
    int status;
    std::string contentRange;
    std::int64_t contentLength, kept;
    Action action;
    std::int64_t expectedSize;
    std::string failure;
  } cases[] = {
      {"a fresh file", 200, "", 500, 0, Action::kRestart, 500, ""},
      {"a fresh file of unknown length", 200, "", -1, 0, Action::kRestart, -1, ""},
      {"range ignored: the whole file again", 200, "", 500, 120, Action::kRestart, 500, ""},
      {"resumed where the file ends", 206, "bytes 120-499/500", 380, 120, Action::kAppend, 500, ""},
      {"resumed, total unknown", 206, "bytes 120-499/*", 380, 120, Action::kAppend, -1, ""},
      {"unit in any case", 206, "BYTES 120-499/500", 380, 120, Action::kAppend, 500, ""},
      {"resumed at the wrong place", 206, "bytes 0-499/500", 500, 120, Action::kRefuse, -1,
       "the server resumed at the wrong place"},
      {"a range without Content-Range", 206, "", 380, 120, Action::kRefuse, -1,
       "the server resumed at the wrong place"},
      {"a total not past the part", 206, "bytes 120-119/120", 0, 120, Action::kRefuse, -1,
       "the server resumed at the wrong place"},
      {"416: the part holds everything", 416, "bytes */500", 0, 500, Action::kAlreadyComplete, 500,
       ""},
      {"416 for a longer part", 416, "bytes */500", 0, 501, Action::kRefuse, -1,
       "the server answered 416"},
      {"416 without a total", 416, "", 0, 500, Action::kRefuse, -1, "the server answered 416"},
      {"416 with no part", 416, "bytes */0", 0, 0, Action::kRefuse, -1, "the server answered 416"},
      {"not found", 404, "", 10, 0, Action::kRefuse, -1, "the server answered 404"},
      {"a total of 19 digits is cut", 206, "bytes 5-6/1234567890123456789", 2, 5, Action::kAppend,
       123456789012345678, ""},
  };
  for (const auto& c : cases) {
    // With 416, the part counts as complete only when the reported total equals kept and is above
    // zero; a longer part, no total or a total of 0 fail.
    ResumeDecision d = DecideResume(c.status, c.contentRange, c.contentLength, c.kept);
    EXPECT_EQ(d.action, c.action) << c.what;
    EXPECT_EQ(d.expectedSize, c.expectedSize) << c.what;
    EXPECT_EQ(d.failure, c.failure) << c.what;
  }
  // With a known length, the written size must match it exactly: 500 passes and 499 does not. With
  // a length of -1, any size is accepted.
  ResumeDecision known = DecideResume(200, "", 500, 0);
  EXPECT_TRUE(DownloadComplete(known, 500));
  EXPECT_FALSE(DownloadComplete(known, 499));
  EXPECT_TRUE(DownloadComplete(DecideResume(200, "", -1, 0), 7));  // taken on trust
}

TEST(ParseCommandLineTest, CommandsOptionsAndUsageErrors) {
  using Command = CommandLine::Command;
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the program's name
    Command command;
    std::vector<std::string> inputs;
    std::string inputFile, outputDir = ".";
  } cases[] = {
      {"resolve", {"resolve", "1", "2"}, Command::kResolve, {"1", "2"}, ""},
      {"download into a folder, options anywhere",
       {"download", "1", "-o", "d", "2", "-a", "l"},
       Command::kDownload,
       {"1", "2"},
       "l",
       "d"},
      {"-a alone", {"resolve", "-a", "-"}, Command::kResolve, {}, "-"},
      {"inputs like options after --",
       {"download", "--", "-rf", "--x"},
       Command::kDownload,
       {"-rf", "--x"},
       ""},
      {"UTF-8 kept as it is",
       {"download", "-o", "\xE6\xAD\x8C", "1"},
       Command::kDownload,
       {"1"},
       "",
       "\xE6\xAD\x8C"},
      {"help", {"resolve", "--help"}, Command::kHelp, {}, ""},
      {"short help", {"-h"}, Command::kHelp, {}, ""},
      {"version", {"--version"}, Command::kVersion, {}, ""},
      {"nothing", {}, Command::kUsageError, {}, ""},
      {"no input", {"resolve"}, Command::kUsageError, {}, ""},
      {"unknown command", {"fetch", "1"}, Command::kUsageError, {}, ""},
      {"unknown option", {"resolve", "--bogus", "1"}, Command::kUsageError, {}, ""},
      {"-o with resolve", {"resolve", "-o", "d", "1"}, Command::kUsageError, {}, ""},
      {"-a without its file", {"resolve", "-a"}, Command::kUsageError, {}, ""},
  };
  for (const auto& c : cases) {
    // The program name is put first because ParseCommandLine takes the whole argument vector, as
    // main receives it.
    std::vector<std::string> arguments{"velmora-cli"};
    arguments.insert(arguments.end(), c.args.begin(), c.args.end());
    CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.command, c.command) << c.what;
    // For usage errors only a non-empty message is required, since its wording is not pinned here.
    if (c.command == Command::kUsageError) {
      EXPECT_FALSE(line.error.empty()) << c.what;
      continue;
    }
    // Help and version carry no inputs, so only the two commands that take inputs compare inputs,
    // list file and folder; outputDir defaults to "." in the case table.
    if (c.command != Command::kResolve && c.command != Command::kDownload) continue;
    EXPECT_EQ(line.inputs, c.inputs) << c.what;
    EXPECT_EQ(line.inputFile, c.inputFile) << c.what;
    EXPECT_EQ(line.outputDir, c.outputDir) << c.what;
  }
}

// Sizes below 1024 print whole in bytes, and larger ones print with one decimal in the largest
// binary unit reached.
TEST(ProgressLineTest, ShowsBytesRateAndTimeLeft) {
  EXPECT_EQ(FormatBytes(0), "0 B");
  EXPECT_EQ(FormatBytes(1023), "1023 B");
  EXPECT_EQ(FormatBytes(1536), "1.5 KiB");
  EXPECT_EQ(FormatBytes(5LL << 30), "5.0 GiB");
  EXPECT_EQ(ProgressLine("1.mp3", 1 << 20, 4 << 20, 1 << 20),
            "1.mp3  1.0 MiB / 4.0 MiB  1.0 MiB/s  0:03 left");
  // The time left is remaining bytes over the rate: 8 GiB at 1 MiB/s is 8192 seconds, printed as
  // 2:16:32.
  EXPECT_EQ(ProgressLine("1.mp3", 0, 8LL << 30, 1 << 20),
            "1.mp3  0 B / 8.0 GiB  1.0 MiB/s  2:16:32 left");
  // A rate of 0 shows dashes rather than dividing by it, and a total of -1 drops the total and the
  // time left.
  EXPECT_EQ(ProgressLine("1.mp3", 10, 20, 0), "1.mp3  10 B / 20 B  --  --:-- left");
  EXPECT_EQ(ProgressLine("1.mp3", 2048, -1, 1024), "1.mp3  2.0 KiB  1.0 KiB/s");
}

}  // namespace
}  // namespace velmora
