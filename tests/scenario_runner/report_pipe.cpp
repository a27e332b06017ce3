#include "tests/scenario_runner/report_pipe.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace scenario {

namespace {

int reportFd = -1;

void WriteLine(std::string line) {
    line += "\n";
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(reportFd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // the runner is gone: nobody is left to tell
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// A report is one line: the message's own line ends and tabs are written out.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

void SetReportDescriptor(int fd) {
    reportFd = fd;
}

int ReportDescriptor() {
    return reportFd;
}

void ReportProgress(int line) {
    WriteLine("at " + std::to_string(line));
}

void ReportOk() {
    WriteLine("ok");
}

void ReportFailure(int line, const std::string& message) {
    WriteLine("fail " + std::to_string(line) + "\t" + OneLine(message));
    ::_exit(kReportedFailure);
}

void ReadReportLines(const std::string& text, Report* report) {
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("at ", 0) == 0) {
            report->line = std::atoi(line.c_str() + 3);
        } else if (line == "ok") {
            report->finished = true;
            report->ok = true;
        } else if (line.rfind("fail ", 0) == 0) {
            const std::size_t tab = line.find('\t');
            report->finished = true;
            report->ok = false;
            // A failure whose line only the runner knows (the process that ran the program is
            // gone) names the line played last.
            if (const int failed = std::atoi(line.c_str() + 5); failed >= 0) {
                report->line = failed;
            }
            report->message = tab == std::string::npos ? "" : line.substr(tab + 1);
            return;  // the first failure is the one that counts
        }
    }
}

}  // namespace scenario
