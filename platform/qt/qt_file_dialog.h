#pragma once
// The standard file dialog on the desktop. It opens in the directory that the initial name
// gives (an OS/2 path resolved through the drives, or a host path), else in the current
// directory when that lies on a mapped drive, else at the root of the current drive, which is
// the boot drive. The initial name's last part, a name or a pattern such as "CONFIG.*", is the
// name filter, matched without regard to case as OS/2 does. A file chosen under a mapped drive
// comes back as its OS/2 path (C:\CONFIG.SYS), any other as its host path.

#include <optional>
#include <string>

#include <QFileDialog>
#include <QString>

#include "platform/os2_types.h"

namespace tollvane {

void PrepareFileDialog(QFileDialog& dialog, const std::string& title, const std::string& initial,
                       ULONG flags);

// The directory and the name filter that the dialog starts from, for `initial`.
struct FileDialogStart {
    QString directory;        // a host directory; empty when none can be found
    QString pattern;          // the pattern as the user sees it ("CONFIG.*"); empty for none
    QString caselessPattern;  // the same, for either case ("[Cc][Oo][Nn]...")
    QString preselectedFile;  // a file name without wildcards, to show chosen
};
FileDialogStart StartOfFileDialog(const std::string& initial);

// The name that the program receives for a chosen host file.
std::string ChosenFileName(const QString& hostPath);

}  // namespace tollvane
