#pragma once
// What guards a file, given to the new file that takes its place: its owner and group, its
// permission bits, its access control list and its extended attributes. A new file never lets
// anyone do more than the file it replaces let them.

#include <sys/stat.h>

#include <string>

namespace tollvane {

// Gives the new file `to` the guards of the old file `from`, whose status is `old`. When the
// owner cannot be kept (a user saving a file that another user owns but lets them write), the
// new file belongs to this user: its permission bits are narrowed so that this user, and the
// group it gets, may do no more than they could with the old file, and `note` says so; the
// set-id bits are dropped. False, with the reason in `why`, when the bits, the access control
// list or an extended attribute cannot be given.
bool KeepAccess(int from, const struct stat& old, int to, std::string& note, std::string& why);

}  // namespace tollvane
