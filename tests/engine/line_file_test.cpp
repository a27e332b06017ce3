// How the engine reads and writes the lines of a text file.

#include "engine/line_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <random>

#include "engine/engine.h"
#include "engine/file_cache.h"
#include "engine/file_seam.h"
#include "engine/line_match.h"
#include "tests/engine/engine_fixture.h"

using tollvane::engine::FileText;
using tollvane::engine::IoStep;
using tollvane::engine::LineWriter;
using tollvane::engine::ReadOutcome;
using tollvane::engine::ScopedSeamFailure;
using tollvane::engine::TextOf;
using tollvane::engine::TextRead;

namespace {

struct ParseCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    bool lastLineEnded;
    std::string tail;
};

class ParseTextTest : public ::testing::TestWithParam<ParseCase> {};

// The lines of a text as the engine holds them.
std::vector<std::string> LinesOf(const FileText& text) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.LineCount(); ++i) {
        lines.emplace_back(text.Line(i));
    }
    return lines;
}

TEST_P(ParseTextTest, SplitsAsTheEngineReads) {
    const ParseCase& c = GetParam();
    const FileText text(c.bytes);
    EXPECT_EQ(LinesOf(text), c.lines);
    EXPECT_EQ(text.LineCount() == 0 || text.EndedAt(text.LineCount() - 1), c.lastLineEnded);
    EXPECT_EQ(text.Tail(), c.tail);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ParseTextTest,
    ::testing::Values(
        ParseCase{"CrLf", "A=1\r\nB=2\r\n", {"A=1", "B=2"}, true, ""},
        ParseCase{"LineFeedsOnly", "A=1\nB=2\n", {"A=1", "B=2"}, true, ""},
        ParseCase{"NoFinalLineEnd", "A=1\r\nB=2", {"A=1", "B=2"}, false, ""},
        // Only a carriage return before a line feed, or the text's last byte, ends a line.
        ParseCase{"LoneCarriageReturnsKept", "A\r=\r\r1\r\n\rB\r", {"A\r=\r\r1", "\rB"}, true, ""},
        ParseCase{"CarriageReturnOnlyEndsOneLine",
                  "FILES=20\rBUFFERS=30\r",
                  {"FILES=20\rBUFFERS=30"},
                  true,
                  ""},
        ParseCase{"TwoCarriageReturnsBeforeLineFeed", "A\r\r\nB", {"A\r", "B"}, false, ""},
        // The Ctrl-Z ends the text; it and what follows are the tail.
        ParseCase{"CtrlZEndsTheText",
                  "A=1\r\n\x1a"
                  "B=2\r\n",
                  {"A=1"},
                  true,
                  "\x1a"
                  "B=2\r\n"},
        ParseCase{"CtrlZInsideALine",
                  "A=1\r\nB=\x1a"
                  "2\r\n",
                  {"A=1", "B="},
                  false,
                  "\x1a"
                  "2\r\n"},
        ParseCase{"CarriageReturnBeforeCtrlZEndsTheLine", "A=1\r\x1a", {"A=1"}, true, "\x1a"},
        ParseCase{"EmptyFile", "", {}, true, ""}, ParseCase{"OnlyCtrlZ", "\x1a", {}, true, "\x1a"},
        ParseCase{"EmptyLinesKept", "\r\n\r\nA\r\n", {"", "", "A"}, true, ""},
        ParseCase{"LongLinesWhole",
                  std::string(5000, 'x') + "\r\n" + std::string(400, 'y'),
                  {std::string(5000, 'x'), std::string(400, 'y')},
                  false,
                  ""}),
    [](const auto& test) { return std::string(test.param.name); });

// The lines that begin with a key, found through the lines' first characters, are exactly the
// lines that a plain test of every line finds: letters in either case (the ASCII ones only),
// lines shorter than the key or than eight bytes, keys longer than eight, bytes from 0x80 on,
// the characters next to the letters ('@', '[', '`', '{'), a NUL inside a line and in a key
// (which a shorter line's head, filled with zeros, must not pass for), statements after blanks
// and "SET" with several blanks (whose heads are those of their statements), the last line
// without a line end, and nothing after the text's Ctrl-Z.
TEST(LinesBeginningWithKey, FindsWhatEveryLineTestedFinds) {
    const std::string bytes = std::string("SET PATH=C:\\OS2\r\nset path=x\r\nSet Pathx\r\n") +
                              "SET\r\nSE\r\n\r\nSET PROMPT=$p\r\n" +
                              "  SET PATH=D:\r\nSET\t\tpath=E:\r\n\tset  pathx\r\n \t\r\n" +
                              "SET \r\n  RUN=X\r\nSET  \r\n" +
                              "\xe4ndern=1\r\n\xc4NDERN=2\r\n@ECHO\r\n`ECHO\r\n[ECHO\r\n{ECHO\r\n" +
                              std::string("RU\0N=1\r\n", 8) + "RU\r\nRUN=\r\nrun=CACHE.EXE\r\n" +
                              "DEVICE=D:\\A.SYS\r\ndevicehigh=B\nBUFFERS=90" + "\x1a" +
                              "BUFFERS=1\r\n";
    const FileText text(bytes);
    const std::string keys[] = {"",
                                "S",
                                "SET",
                                "set ",
                                "SET PATH=",
                                "SET PATHX",
                                "set prompt=",
                                "\xe4ndern",
                                "\xc4NDERN",
                                "@",
                                "`ECHO",
                                "[echo",
                                "{ECHO",
                                "RU",
                                std::string("RU\0", 3),
                                "RUN=",
                                "DEVICE",
                                "DEVICEHIGH",
                                "buffers=",
                                "BUFFERS=1",
                                "NOTHERE=",
                                "SET PATH=C:\\OS2 and more",
                                "SET  PATH=",
                                " \tset path",
                                "SET\t",
                                "  "};
    for (const std::string& key : keys) {
        std::vector<std::size_t> plain;
        for (std::size_t i = 0; i < text.LineCount(); ++i) {
            if (tollvane::engine::BeginsWithKey(text.Line(i), key)) {
                plain.push_back(i);
            }
        }
        std::vector<std::string_view> plainLines;
        for (const std::size_t i : plain) {
            plainLines.push_back(text.Line(i));
        }
        auto visited = [&text, &key] {
            std::vector<std::string_view> lines;
            text.ForEachLineBeginningWith(key, [&lines](std::string_view line) {
                lines.push_back(line);
                return false;
            });
            return lines;
        };
        EXPECT_EQ(visited(), plainLines) << "key \"" << key << "\"";
        // A key in any case finds the same lines.
        std::string other = key;
        for (char& c : other) {
            c = tollvane::AsciiLower(c);
        }
        EXPECT_EQ(text.LinesBeginningWith(other), plain) << "key \"" << other << "\"";
    }
    // Every byte value that can stand in a line, in every one of the first eight places.
    for (int c = 0; c < 256; ++c) {
        if (c == '\n' || c == 0x1a) {
            continue;
        }
        for (std::size_t place = 0; place < 8; ++place) {
            std::string line = "ABCDEFGH";
            line[place] = static_cast<char>(c);
            const FileText one(line + "\r\n");
            std::string key = line.substr(0, place + 1);
            key[place] = tollvane::AsciiLower(key[place]);
            EXPECT_EQ(one.LinesBeginningWith(key), std::vector<std::size_t>{0})
                << "byte " << c << " at " << place;
            key[place] = static_cast<char>(c == 'a' || c == 'A' ? 'b' : 'a');
            EXPECT_TRUE(one.LinesBeginningWith(key).empty()) << "byte " << c << " at " << place;
        }
    }
}

// The HPFS and cache lines' name test finds the name wherever a plain test of every place
// finds it: at the start and the very end, in either case, after a near miss that overlaps it,
// and never a name longer than the line or one that runs past its end.
TEST(ContainsInCapitals, FindsWhatEveryPlaceTestedFinds) {
    const std::string lines[] = {"",
                                 "HPFS",
                                 "hpfs",
                                 "IFS=C:\\OS2\\hpfs.IFS /CACHE:2048",
                                 "RUN=C:\\OS2\\CACHE.EX",
                                 "RUN=C:\\OS2\\CACHE.EXE",
                                 "RUN=C:\\OS2\\cache.exe /LAZY:ON",
                                 "RUN=CCACHE.EXECACHE.EXE ",
                                 "HPHPFS",
                                 "HHPFS",
                                 "cCACHE.EXE ",
                                 "HPF",
                                 "\xc3HPFS",
                                 "cache.exe\tcache.exe ",
                                 std::string("IFS=X\0HPFS", 10)};
    auto expectAsPlain = [](const std::string& line) {
        for (const std::string_view name :
             {"HPFS", "CACHE.EXE", "CACHE.EXE ", "H", "\\OS2", "|", "", "CC"}) {
            bool plain = name.empty();
            for (std::size_t at = 0; !plain && at + name.size() <= line.size(); ++at) {
                plain = tollvane::EqualsIgnoringCase(std::string_view(line).substr(at, name.size()),
                                                     name);
            }
            EXPECT_EQ(tollvane::engine::ContainsInCapitals(line, name), plain)
                << "\"" << line << "\" and \"" << name << "\"";
        }
    };
    for (const std::string& line : lines) {
        expectAsPlain(line);
    }
    // Long lines of the names' characters in both cases, and of the bytes next to them, put the
    // name's first character at every place of a block of eight, often several times in one.
    std::mt19937 random(7);
    const std::string alphabet = "cCaAhHeE.xX |\\\\<sS\x01\x03\x83\xe3";
    for (int round = 0; round < 3000; ++round) {
        std::string line(random() % 48, ' ');
        for (char& c : line) {
            c = alphabet[random() % alphabet.size()];
        }
        if (random() % 2 == 0) {
            line.insert(random() % (line.size() + 1), random() % 2 ? "cache.exe " : "HpFs");
        }
        expectAsPlain(line);
    }
}

class LineFileTest : public EngineFixture {};

TEST_F(LineFileTest, WriterEndsLinesWithTheLineEndItIsGiven) {
    int fd = ::open(Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    LineWriter writer(fd);
    EXPECT_TRUE(writer.WriteLine("A=1", "\r\n"));
    EXPECT_TRUE(writer.WriteLine("B=2", "\n"));
    // A text that would not read back as one line is refused, and nothing of it is written.
    EXPECT_FALSE(writer.WriteLine("two\nlines", "\r\n"));
    EXPECT_FALSE(writer.WriteLine("cut\x1ashort", "\r\n"));
    EXPECT_FALSE(writer.WriteLine("lone\rreturn", "\r\n"));
    // A line read from a file may hold a lone carriage return, and is written back with it.
    EXPECT_TRUE(writer.WriteLine("lone\rreturn", "\r\n", true));
    EXPECT_FALSE(writer.WriteLine("cut\x1ashort", "\r\n", true));
    EXPECT_TRUE(writer.WriteLine("last", ""));
    // The lines wait in the writer's buffer until it is flushed.
    EXPECT_EQ(Get("out"), "");
    EXPECT_TRUE(writer.Flush());
    ::close(fd);
    EXPECT_EQ(Get("out"), "A=1\r\nB=2\nlone\rreturn\r\nlast");
}

TEST_F(LineFileTest, MissingFileCannotBeOpened) {
    const TextRead read = TextOf(Path("absent"));
    EXPECT_EQ(read.outcome, ReadOutcome::CannotOpen);
    EXPECT_EQ(read.text, nullptr);
    EXPECT_FALSE(read.reason.empty());
}

// A read error keeps the lines read whole before it and never hands out the line that it cut.
TEST_F(LineFileTest, ReadErrorDropsTheInterruptedLine) {
    const std::size_t chunk = 65536;  // the engine reads a file in pieces of this size
    std::string first = "A=" + std::string(chunk - 20, 'a');
    std::string cut = "SET PATH=" + std::string(100, 'p');  // straddles the first piece's end
    Put("big", first + "\r\n" + cut + "\r\nB=2\r\n");
    ScopedSeamFailure failure(IoStep::Read, 2);
    const TextRead read = TextOf(Path("big"));
    EXPECT_EQ(read.outcome, ReadOutcome::ReadError);
    EXPECT_FALSE(read.whole);
    ASSERT_NE(read.text, nullptr);
    EXPECT_EQ(LinesOf(*read.text), std::vector<std::string>{first});
    EXPECT_TRUE(read.text->EndedAt(0));
    tollvane::engine::PlanSeamFailure(IoStep::Read, 2);
    EXPECT_EQ(QuerySetting(Path("big"), "SET PATH="), "");
}

TEST_F(LineFileTest, ReadErrorAfterCtrlZIsNoError) {
    Put("big", "A=" + std::string(1000, 'a') + "\x1a" + std::string(70000, 'b'));
    ScopedSeamFailure failure(IoStep::Read, 2);
    const TextRead read = TextOf(Path("big"));
    EXPECT_EQ(read.outcome, ReadOutcome::Read);
    EXPECT_FALSE(read.whole);  // its tail was cut short
    ASSERT_NE(read.text, nullptr);
    ASSERT_EQ(read.text->LineCount(), 1u);
    EXPECT_EQ(read.text->Line(0).size(), 1002u);

    // A change keeps the tail after the Ctrl-Z, so it must read it whole: it does not rewrite a
    // file whose tail it could not read.
    const std::string before = Get("big");
    tollvane::engine::PlanSeamFailure(IoStep::Read, 2);
    EXPECT_EQ(WriteSetting(Path("big"), Path("~BIG.TMP"), "A=", "1"), "Error");
    EXPECT_EQ(Get("big"), before);
}

}  // namespace
