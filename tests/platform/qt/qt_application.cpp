// The desktop display's tests run in one QApplication, on the offscreen platform unless the
// environment names another.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>

namespace {

// The offscreen platform says of each window that it cannot raise it; that is no news.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
}

class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // What the desktop remembers (the windows' geometry) goes to a directory of the tests'
        // own, never to the user's configuration.
        char pattern[] = "/tmp/tollvane-qt-config-XXXXXX";
        if (const char* directory = ::mkdtemp(pattern)) {
            qputenv("XDG_CONFIG_HOME", directory);
        }
        qInstallMessageHandler(QuietMessages);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

  private:
    char name_[9] = "tests_qt";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
