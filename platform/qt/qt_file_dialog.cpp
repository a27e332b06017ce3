#include "platform/qt/qt_file_dialog.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"

namespace tollvane {

namespace {

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool HasWildcards(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// "CONFIG.*" as a pattern that matches both cases of each letter: OS/2 names are not told apart
// by case, and the file on the host may be CONFIG.SYS or config.sys.
QString CaselessPattern(const QString& pattern) {
    QString caseless;
    for (const QChar c : pattern) {
        const QChar upper = c.toUpper();
        const QChar lower = c.toLower();
        if (upper != lower) {
            caseless += QLatin1Char('[') + upper + lower + QLatin1Char(']');
        } else if (c == QLatin1Char('[') || c == QLatin1Char(']')) {
            caseless += QLatin1Char('[') + c + QLatin1Char(']');
        } else {
            caseless += c;
        }
    }
    return caseless;
}

// The directory where a dialog without a directory of its own opens: the working directory
// when it lies on a mapped drive (the current directory of the current drive), else the root
// of the current drive.
std::string DefaultDirectory() {
    std::error_code error;
    const std::string working = std::filesystem::current_path(error).string();
    if (!error && Os2PathForHost(working)) {
        return working;
    }
    if (const std::optional<std::string> root = DriveDirectory(CurrentDriveLetter())) {
        return *root;
    }
    return error ? std::string() : working;
}

}  // namespace

FileDialogStart StartOfFileDialog(const std::string& initial) {
    FileDialogStart start;
    const PathSplit split = SplitLastComponent(initial);
    std::string directory;
    if (!split.directory.empty()) {
        if (const std::optional<std::string> host = ResolveHostPath(split.directory)) {
            if (IsDirectory(*host)) {
                directory = *host;
            }
        }
    }
    if (directory.empty()) {
        directory = DefaultDirectory();
    }
    start.directory = QFile::decodeName(QByteArray::fromStdString(directory));
    // A file's name is the bytes of its name on the host, whatever they show in code page 850.
    const QString name = QFile::decodeName(QByteArray::fromStdString(split.name));
    if (HasWildcards(name)) {
        start.pattern = name;
        start.caselessPattern = CaselessPattern(name);
    } else if (!name.isEmpty()) {
        start.preselectedFile = name;
    }
    return start;
}

void PrepareFileDialog(QFileDialog& dialog, const std::string& title, const std::string& initial,
                       ULONG flags) {
    const FileDialogStart start = StartOfFileDialog(initial);
    dialog.setWindowTitle(FromCp850(title));
    if ((flags & FDS_SAVEAS_DIALOG) != 0) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // The filter shows the program's pattern; what it matches is that pattern in either case.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList filters;
    if (!start.pattern.isEmpty()) {
        filters << start.pattern + QStringLiteral(" (") + start.caselessPattern +
                       QStringLiteral(")");
    }
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    if (!start.directory.isEmpty()) {
        dialog.setDirectory(start.directory);
    }
    if (!start.preselectedFile.isEmpty()) {
        dialog.selectFile(start.preselectedFile);
    }
}

std::string ChosenFileName(const QString& hostPath) {
    const std::string host = QFile::encodeName(QDir::cleanPath(hostPath)).toStdString();
    if (const std::optional<std::string> os2 = Os2PathForHost(host)) {
        return *os2;
    }
    return host;
}

}  // namespace tollvane
