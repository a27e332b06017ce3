// The Boot check dialog's lines say first what is missing, then where it is named: the file,
// the line and the statement, which can be long.

#include <string>

#include <gtest/gtest.h>
#include "dialogs/boot_check_dialog.h"

namespace frame_test {
namespace {

using tollvane::check::Finding;
using tollvane::check::FindingKind;

TEST(BootCheckLines, WhatIsMissingComesFirst) {
    struct Case {
        Finding finding;
        std::string line;
    };
    const Case cases[] = {
        {{12, "DEVICE=C:\\OS2\\BOOT\\X.SYS /Q: /V", FindingKind::Missing, "C:\\OS2\\BOOT\\X.SYS",
          false, 'C', ""},
         "missing C:\\OS2\\BOOT\\X.SYS, named in C:\\CONFIG.SYS line 12: "
         "DEVICE=C:\\OS2\\BOOT\\X.SYS /Q: /V"},
        {{60, "IFS=Q:\\JFS.IFS", FindingKind::CannotCheck, "Q:\\JFS.IFS", false, 'Q', ""},
         "cannot be checked: Q:\\JFS.IFS (drive Q: is not mapped), named in C:\\CONFIG.SYS line "
         "60: IFS=Q:\\JFS.IFS"},
        {{7, "IFS=C:\\LOCKED\\JFS.IFS", FindingKind::CannotCheck, "C:\\LOCKED\\JFS.IFS", false, 'C',
          "Permission denied"},
         "cannot be checked: C:\\LOCKED\\JFS.IFS (Permission denied), named in C:\\CONFIG.SYS "
         "line 7: IFS=C:\\LOCKED\\JFS.IFS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindingListLine("C:\\CONFIG.SYS", c.finding), c.line);
    }
}

}  // namespace
}  // namespace frame_test
