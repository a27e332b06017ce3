/*
 * Runs a program with its standard output on a pipe and measures the time from just before the
 * spawn until a given text appears in that output, or until the program has ended when no text is
 * given. The output is read to its end before the child is waited for, so a full pipe cannot block
 * the child. A failed run gives -1 instead of a time.
 */
#include "bench/program_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "bench/bench_support.h"

extern char** environ;

namespace bench {

double SecondsUntilMark(const std::vector<std::string>& arguments, const std::string& mark,
                        const std::string& errorLog, const std::string& inputFile,
                        const std::function<void(pid_t)>& atMark) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!inputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // What the programs say on standard error (the offscreen display's notices, the library's
    // progress) is kept apart, and shown when a run fails.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pointers borrow the strings of `arguments`, and the list must end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::int64_t start = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string said;
    char buffer[256];
    ssize_t got = 0;
    std::int64_t marked = 0;
    // Reading ends only when no write end of the pipe is open, which is why the parent closes its
    // own copy first.
    while (spawned == 0 && (got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(got));
        // The whole output so far is searched because one read may end inside the mark, as "first
        // fr" and then "ame". Only the first sighting sets the time.
        if (marked == 0 && !mark.empty() && said.find(mark) != std::string::npos) {
            marked = MonotonicNanoseconds();
            if (atMark) {
                atMark(child);  // the process is still there to be asked
            }
        }
    }
    ::close(fds[0]);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (mark.empty()) {
        marked = MonotonicNanoseconds();
    }
    // A mark that was seen is not enough: a later non-zero exit or death by a signal still fails
    // the run.
    if (marked == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s\n", arguments[0].c_str(), ReadBytes(errorLog).c_str());
        return -1;
    }
    return static_cast<double>(marked - start) / 1e9;
}

}  // namespace bench
