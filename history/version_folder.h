#pragma once
// Where a file's versions live, and whether that place may be used. The history's folder and
// each file's version folder must be this user's own and writable by no one else: the mode
// lacks o+w, and g+w is allowed only where the group is the user's own private group (as a
// umask of 002 makes folders). Otherwise another user could plant a link at the next version's
// name, or a text of their own as a version, and no version is kept or read there.
//
// A file's folder is named after its host path (KEY); when that name is taken by another
// file's folder, by something that is not a folder, or by a folder of another user, the next
// is tried: KEY~1, KEY~2 ... Those passed over for another reason than holding another file's
// versions are told, so that `history list` can say why. A folder that a start could not
// complete (no "path" file and no version in it, as a full disk leaves it) is taken again.

#include <optional>
#include <string>
#include <vector>

namespace tollvane::history {

// The folder that holds every file's versions.
std::string HistoryDirectory();

struct PassedOver {
    std::string folder;
    std::string why;  // "it belongs to another user (uid 1001)"
};

struct FolderSearch {
    std::optional<std::string> folder;  // the file's version folder, when there is one to use
    std::string refused;                // why none may be used, when one is not safe
    std::vector<PassedOver> passedOver;
};

// The version folder of `hostFile` as it stands; no folder when it has none yet.
FolderSearch FindFolder(const std::string& hostFile);
// The same, made when it is not there yet; no folder, with the reason, when none can be used.
FolderSearch FindOrMakeFolder(const std::string& hostFile);

// The name a new folder of `hostFile` would get.
std::string FirstFolderName(const std::string& hostFile);

// Removes the temporary files that interrupted writes left in every version folder; while a
// LeftoversScope lives, only at the first call.
void RemoveLeftoversOfHistory();

// While one lives (a start's keeps, a Save's), the leftovers of interrupted writes are looked
// for once, at its first keep, instead of at every keep: each keep would walk every version
// folder again. Scopes may nest; the next keep after the outermost has ended looks again.
class LeftoversScope {
  public:
    LeftoversScope();
    ~LeftoversScope();
    LeftoversScope(const LeftoversScope&) = delete;
    LeftoversScope& operator=(const LeftoversScope&) = delete;
};

}  // namespace tollvane::history
