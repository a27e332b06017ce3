#pragma once
// A throw-away prefix for tests: a fresh directory that $TOLLVANE_PREFIX points to, with helpers
// to lay out drives and files. The environment and the working directory are put back when it
// goes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tollvane::testing {

class SavedEnvironment {
  public:
    explicit SavedEnvironment(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            const char* value = std::getenv(name.c_str());
            values_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (values_[i]) {
                ::setenv(names_[i].c_str(), values_[i]->c_str(), 1);
            } else {
                ::unsetenv(names_[i].c_str());
            }
        }
    }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

  private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> values_;
};

class TempPrefix {
  public:
    TempPrefix()
        : environment_({"TOLLVANE_PREFIX", "XDG_DATA_HOME", "XDG_STATE_HOME", "HOME", "PATH"}),
          oldDirectory_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tollvane-test-XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary directory";
        }
        root_ = buffer.data();
        prefix_ = root_ / "prefix";
        ::setenv("TOLLVANE_PREFIX", prefix_.c_str(), 1);
        // The versions that the program keeps of the files stay in the scratch directory.
        ::setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
    }
    ~TempPrefix() {
        std::error_code ec;
        std::filesystem::current_path(oldDirectory_, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(
                it->path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
        }
        std::filesystem::remove_all(root_, ec);
    }
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;

    // The scratch directory that holds the prefix and anything else a test needs.
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& prefix() const { return prefix_; }

    // Maps drive `letter` ("c") to `target` (made when missing) through a symbolic link whose
    // text is `linkText`, or `target` itself when it is empty.
    std::filesystem::path MapDrive(const std::string& letter, const std::filesystem::path& target,
                                   const std::string& linkText = "") {
        std::filesystem::create_directories(prefix_ / "dosdevices");
        std::filesystem::create_directories(target);
        std::filesystem::create_directory_symlink(linkText.empty() ? target.string() : linkText,
                                                  prefix_ / "dosdevices" / (letter + ":"));
        return target;
    }

    // Writes `text` to `path`, making its directories.
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    SavedEnvironment environment_;
    std::filesystem::path oldDirectory_;
    std::filesystem::path root_;
    std::filesystem::path prefix_;
};

}  // namespace tollvane::testing
