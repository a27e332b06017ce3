#include "bench/config_text.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "resources/embedded.h"

namespace bench {

namespace {

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string Sample(std::string_view name) {
    const auto bytes = tollvane::EmbeddedResource(std::string("samples/") + std::string(name));
    if (!bytes) {
        throw std::runtime_error("the sample drive's " + std::string(name) + " is not built in");
    }
    return WithCrLf(*bytes);
}

// One application's section; `n` makes its names its own. The programs lie on drive D, as
// applications often do, so that what they name is the boot check's to look up only when the
// run maps that drive.
std::string ApplicationSection(std::size_t n) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "REM --- Added by the installer of application %zu ---\r\n"
                  "SET APP%zuDIR=D:\\APPS\\APP%zu\r\n"
                  "SET APP%zuPATH=D:\\APPS\\APP%zu;D:\\APPS\\APP%zu\\BIN;D:\\APPS\\APP%zu\\DLL;\r\n"
                  "SET APP%zuHELP=D:\\APPS\\APP%zu\\HELP;D:\\APPS\\APP%zu\\BOOK;\r\n"
                  "DEVICE=D:\\APPS\\APP%zu\\DRIVER%zu.SYS /Q /B:%zu\r\n"
                  "RUN=D:\\APPS\\APP%zu\\DAEMON.EXE -d -p \"D:/APPS/APP%zu/var\"\r\n"
                  "REM SET APP%zuDEBUG=1\r\n"
                  "\r\n",
                  n, n, n, n, n, n, n, n, n, n, n, n % 8, 1024 + n % 4096, n, n, n);
    return text;
}

}  // namespace

std::string RealisticConfigSys(std::size_t bytes) {
    std::string text = Sample("CONFIG.SYS");
    text.reserve(bytes + 1024);
    for (std::size_t n = 1; text.size() < bytes; ++n) {
        text += ApplicationSection(n);
    }
    return text;
}

std::string SampleAutoexecBat() {
    return Sample("AUTOEXEC.BAT");
}

std::string SizeName(std::size_t bytes) {
    if (bytes >= 1000000) {
        return std::to_string(bytes / 1000000) + " MB";
    }
    return std::to_string(bytes / 1000) + " KB";
}

}  // namespace bench
