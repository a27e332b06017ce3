#pragma once
// The temporary file of a changing tollvane-cfg command: its default name, and its removal when
// the command ends.

#include <string>
#include <string_view>
#include <utility>

namespace tollvane {

// The temporary file that a changing command uses for `file` unless told otherwise: in the
// file's own directory, "~", the first seven characters of the file's name without its
// extension, and ".TMP" (C:\~CONFIG.TMP for C:\CONFIG.SYS, C:\~AUTOEXE.TMP for
// C:\AUTOEXEC.BAT). OS/2 paths separate with "\" or "/", host paths with "/" only.
std::string DefaultTempPath(const std::string& file);

// True when `first` and `second` name one and the same existing file (through the host drives
// for OS/2 paths, through another spelling, and through any link).
bool NameSameFile(const std::string& first, const std::string& second);

// True for a file name that a temporary file of ours has: "~" first and ".TMP" last, letters
// in either case ("~CONFIG.TMP", "~config.tmp").
bool LooksLikeTempName(std::string_view name);

// What a --temp PATH given on the command line names. A changing command empties the temporary
// file, writes it and removes it, so an existing file is taken only when it is a temporary file
// left over from an earlier run: a plain file with a temporary file's name and no other link to
// its contents.
enum class GivenTemp {
    Usable,     // nothing there yet (or a left-over temporary file)
    Directory,  // a directory
    OtherFile,  // any other file, link or device: it would be lost
};
GivenTemp ClassifyGivenTemp(const std::string& temp);

// Removes the temporary file when it goes out of scope, whatever way the command ends, if it is
// an ordinary file of ours.
class TempFileRemoval {
  public:
    explicit TempFileRemoval(std::string path) : path_(std::move(path)) {}
    ~TempFileRemoval();
    TempFileRemoval(const TempFileRemoval&) = delete;
    TempFileRemoval& operator=(const TempFileRemoval&) = delete;

  private:
    std::string path_;
};

}  // namespace tollvane
