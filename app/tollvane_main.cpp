// The desktop program: Tollvane on the Qt display.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <QApplication>

#include "app/program_run.h"
#include "platform/display.h"
#include "platform/qt/application_identity.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/system_editor.h"

namespace {

// The program file's fully qualified path, as the program's first argument must be: the help
// library and the profile lie beside it.
std::string ProgramFile(const char* invokedAs) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.string();
    }
    const std::filesystem::path absolute = std::filesystem::absolute(invokedAs, error);
    return error ? std::string(invokedAs) : absolute.lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tollvane::SetApplicationIdentity();

    // The desktop's options are taken out of argv by now; what remains is the program's.
    std::vector<std::string> arguments{ProgramFile(argc > 0 ? argv[0] : "tollvane")};
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }

    int result = 0;
    {
        tollvane::QtDisplay display;
        tollvane::SetDisplay(&display);
        tollvane::InstallDesktopSessionStarter();
        result = TollvaneMain(arguments);
        // The windows that the program destroyed go before the display does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tollvane::SetDisplay(nullptr);
    }
    return result;
}
