// A process killed at any moment while it rewrites a file leaves the file with its old or its
// new text, never anything else; the next change removes whatever the killed ones left.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace {

class CrashTest : public EngineFixture {};

std::string ConfigWith(const std::string& files) {
    std::string text;
    for (int i = 0; i < 150; ++i) {
        text += "REM line " + std::to_string(i) + " " +
                std::string(static_cast<std::size_t>(i * 3), '-') + "\r\n";
        if (i == 75) {
            text += "FILES=" + files + "\r\n";
        }
    }
    return text + "LIBPATH=" + std::string(3000, 'L') + "\r\n";
}

TEST_F(CrashTest, KilledRewriteLeavesOldOrNewText) {
    const std::string first = ConfigWith("20");
    const std::string second = ConfigWith("40");
    Put("CONFIG.SYS", first);
    const std::string file = Path("CONFIG.SYS");
    const std::string temp = Path("~CONFIG.TMP");

    // Kills fall anywhere within about one and a half rewrites, however long one takes on this
    // disk.
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(WriteSetting(file, temp, "FILES=", i % 2 == 0 ? "40" : "20"), "");
    }
    auto perRewrite = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - started) /
                      4;
    int longest = static_cast<int>(std::min<long>(3 * perRewrite.count() / 2 + 1000, 40000));
    ASSERT_EQ(Get("CONFIG.SYS"), first);

    std::random_device device;
    unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, longest);

    int sawFirst = 0;
    int sawSecond = 0;
    for (int kill = 0; kill < 200; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Says that it runs, then flips the statement back and forth until it is killed.
            ::close(ready[0]);
            char running = 1;
            if (::write(ready[1], &running, 1) != 1) {
                ::_exit(1);
            }
            for (;;) {
                std::string now = QuerySetting(file, "FILES=");
                WriteSetting(file, temp, "FILES=", now == "20" ? "40" : "20");
            }
        }
        ::close(ready[1]);
        char running = 0;
        ASSERT_EQ(::read(ready[0], &running, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string now = Get("CONFIG.SYS");
        ASSERT_TRUE(now == first || now == second)
            << "after kill " << kill << ": " << now.size() << " bytes";
        (now == first ? sawFirst : sawSecond)++;
    }
    // The child really was rewriting the file between the kills.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);

    // Nothing of the killed changes is left after the next one: only the file and its
    // temporary file, which holds the last text written to it.
    ASSERT_EQ(WriteSetting(file, temp, "FILES=", "60"), "");
    EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
    EXPECT_EQ(Get("CONFIG.SYS"), ConfigWith("60"));
}

}  // namespace
