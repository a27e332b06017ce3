// The system editor on the desktop: which program edits CONFIG.SYS, and how it is started.

#include "platform/qt/system_editor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/pm.h"
#include "tests/platform/base/temp_prefix.h"

namespace tollvane {
namespace {

// A desktop made up for the test: its variables, the programs on its $PATH, its default text
// application and desktop files.
struct FakeDesktop {
    std::map<std::string, std::string> variables;
    std::set<std::string> programs;
    // The default application and the known desktop files are separate, so a case can name an
    // application whose desktop file is not to be found.
    std::optional<std::string> textApplication;
    std::set<std::string> desktopFiles;

    // The functions keep a pointer to this desktop instead of copies, so the desktop must outlive
    // the environment made from it.
    EditorEnvironment Environment() const {
        EditorEnvironment e;
        e.variable = [this](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            return found != variables.end() ? std::optional<std::string>(found->second)
                                            : std::nullopt;
        };
        e.findProgram = [this](const std::string& program) -> std::optional<std::string> {
            // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name
            // stays whole; "/opt/bin/nano" becomes "nano".
            const std::string name = program.substr(program.find_last_of('/') + 1);
            if (programs.count(name) == 0) {
                return std::nullopt;
            }
            // A program given with a path is found under that very path, while a bare "vi" is
            // found as "/usr/bin/vi".
            return program.find('/') != std::string::npos ? program : "/usr/bin/" + name;
        };
        e.defaultTextApplication = [this] { return textApplication; };
        e.findDesktopFile = [this](const std::string& id) -> std::optional<std::string> {
            if (desktopFiles.count(id) == 0) {
                return std::nullopt;
            }
            return "/usr/share/applications/" + id;
        };
        return e;
    }
};

using Command = std::vector<std::string>;

TEST(SystemEditorTest, ChoosesTheUsersEditorThenTheDesktopsThenXdgOpen) {
    // The blank in the directory name shows that the file stays one argument of the command.
    const std::string file = "/home/u/os2 c/CONFIG.SYS";
    struct Case {
        const char* what;
        FakeDesktop desktop;
        std::optional<Command> command;
    };
    // Each desktop lists its variables, programs, default text application and desktop files, in
    // that order. In the third case "emacs -nw" is split into program and option, and as -nw keeps
    // emacs in the terminal, the command becomes xterm, -e, the emacs path, -nw and the file.
    const std::vector<Case> cases = {
        {"a window editor in VISUAL runs as it is",
         {{{"VISUAL", "gedit"}, {"EDITOR", "vi"}}, {"gedit", "vi", "xterm"}, {}, {}},
         Command{"/usr/bin/gedit", file}},
        {"a terminal editor runs in the terminal emulator",
         {{{"VISUAL", "vim"}}, {"vim", "x-terminal-emulator", "xterm"}, {}, {}},
         Command{"/usr/bin/x-terminal-emulator", "-e", "/usr/bin/vim", file}},
        {"xterm when there is no x-terminal-emulator; options of EDITOR kept",
         {{{"EDITOR", "emacs -nw"}}, {"emacs", "xterm"}, {}, {}},
         Command{"/usr/bin/xterm", "-e", "/usr/bin/emacs", "-nw", file}},
        {"emacs without -nw opens a window of its own",
         {{{"EDITOR", "emacs"}}, {"emacs", "xterm"}, {}, {}},
         Command{"/usr/bin/emacs", file}},
        {"a VISUAL that names nothing gives way to EDITOR",
         {{{"VISUAL", "nosuch"}, {"EDITOR", "/opt/bin/nano"}}, {"nano", "xterm"}, {}, {}},
         Command{"/usr/bin/xterm", "-e", "/opt/bin/nano", file}},
        {"a blank VISUAL counts as unset",
         {{{"VISUAL", "  "}}, {"gtk-launch"}, "org.gnome.gedit.desktop", {}},
         Command{"/usr/bin/gtk-launch", "org.gnome.gedit.desktop", file}},
        {"a terminal editor without a terminal gives way to the desktop's",
         {{{"EDITOR", "nano"}}, {"nano", "gtk-launch"}, "mousepad.desktop", {}},
         Command{"/usr/bin/gtk-launch", "mousepad.desktop", file}},
        {"gio launch with the desktop file when gtk-launch is missing",
         {{}, {"gio"}, "kate.desktop", {"kate.desktop"}},
         Command{"/usr/bin/gio", "launch", "/usr/share/applications/kate.desktop", file}},
        {"xdg-open without a default text application",
         {{}, {"gtk-launch", "xdg-open"}, std::nullopt, {}},
         Command{"/usr/bin/xdg-open", file}},
        {"nothing to edit with", {{}, {}, std::nullopt, {}}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorCommand(file, c.desktop.Environment()), c.command) << c.what;
    }
}

// The system editor is known by its file name, in upper or lower case and with or without a
// directory, but the name must match as a whole: "EE.EXE" and "E.EX" are other programs.
TEST(SystemEditorTest, RecognisesTheSystemEditorAndTerminalPrograms) {
    for (const char* name : {"E.EXE", "e.exe", "E.exe", "C:\\OS2\\E.EXE"}) {
        EXPECT_TRUE(IsSystemEditor(name)) << name;
    }
    for (const char* name : {"EE.EXE", "E.EX", "E", "EPM.EXE", ""}) {
        EXPECT_FALSE(IsSystemEditor(name)) << name;
    }
    EXPECT_TRUE(IsTerminalEditor({"/usr/bin/nvim"}));
    // For emacsclient the option decides: -t edits in the terminal, -c opens a frame of its own.
    EXPECT_TRUE(IsTerminalEditor({"emacsclient", "-t"}));
    EXPECT_FALSE(IsTerminalEditor({"emacsclient", "-c"}));
    EXPECT_FALSE(IsTerminalEditor({"code", "--wait"}));
}

TEST(SystemEditorTest, EditorFileOnAnUnmappedDriveIsNotStarted) {
    testing::TempPrefix prefix;
    // The test maps drive C alone, so the file on Q has no place on this machine and the start is
    // refused with the drive error.
    prefix.MapDrive("c", prefix.root() / "drive_c");
    EXPECT_EQ(StartDesktopSession("E.EXE", "Q:\\CONFIG.SYS"), ERROR_INVALID_DRIVE);
}

TEST(SystemEditorTest, TheEditorGetsTheResolvedFileAsOneArgument) {
    testing::TempPrefix prefix;
    testing::SavedEnvironment editors({"VISUAL", "EDITOR"});
    // Both the drive's directory and "My Files" contain a blank, so a command line split at blanks
    // would hand the editor more than one argument.
    const std::filesystem::path driveC = prefix.MapDrive("c", prefix.root() / "drive c");
    testing::TempPrefix::Write(driveC / "My Files" / "CONFIG.SYS", "BUFFERS=30\r\n");
    // An editor that writes down the arguments it was given, one per line.
    const std::filesystem::path editor = prefix.root() / "bin" / "record-editor";
    const std::filesystem::path record = prefix.root() / "arguments";
    // The script writes the number of its arguments and then the arguments into a ".part" file,
    // and renames that when it is done. The record therefore appears complete under its final
    // name, and waiting for its existence is enough.
    testing::TempPrefix::Write(
        editor, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (record.string() + ".part") +
                    "\"\nmv \"" + record.string() + ".part\" \"" + record.string() + "\"\n");
    // The script has to be executable, or the system would refuse to start it.
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    ::setenv("VISUAL", editor.c_str(), 1);
    ::unsetenv("EDITOR");

    // The name is given in other letter cases than the file has on disk, so it has to be resolved
    // to the real one. If the start fails, the test stops here instead of waiting for a record
    // that cannot come.
    ASSERT_EQ(StartDesktopSession("e.exe", "C:\\MY FILES\\config.sys"), NO_ERROR);
    // The editor runs as a process of its own, so the test polls for the record: at most 500 times
    // 10 ms, or five seconds.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(record); ++wait) {
        ::usleep(10000);
    }
    // The count 1 proves that the path arrived in one piece. The canonical form resolves symbolic
    // links, such as one in the path of the temporary directory.
    const std::string expected =
        "1\n" + std::filesystem::canonical(driveC / "My Files" / "CONFIG.SYS").string() + "\n";
    EXPECT_EQ(testing::TempPrefix::Read(record), expected);
}

TEST(SystemEditorTest, DetachedCommandsReportWhetherTheyStarted) {
    EXPECT_EQ(StartDetachedCommand({"/bin/true", "one argument with blanks"}), NO_ERROR);
    // A program that cannot be executed must be reported to the caller, even though the command
    // would run detached from it.
    EXPECT_NE(StartDetachedCommand({"/nonexistent/editor", "CONFIG.SYS"}), NO_ERROR);
    // An empty command names no program at all and is an error too.
    EXPECT_NE(StartDetachedCommand({}), NO_ERROR);
}

}  // namespace
}  // namespace tollvane
