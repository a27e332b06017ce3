/*
 * Moves the state folder into a new temporary directory before each test and puts the environment
 * back after it, with helpers that build paths and write and read whole files byte for byte.
 */
#pragma once
// A fresh state folder (XDG_STATE_HOME) and a host directory for the edited files, both inside
// one temporary directory that goes with the test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class HistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tv-history-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/files");
        const char* old = getenv("XDG_STATE_HOME");
        if (old != nullptr) {
            // The value is copied into a string, because the pointer from getenv may no longer
            // hold it once setenv has run.
            oldState_ = old;
        }
        setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
    }
    void TearDown() override {
        if (oldState_) {
            setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
        std::error_code ec;
        // A folder whose permissions a test took away could not be emptied, so the owner's are
        // given back first. Errors go to ec, as a test may never have made the folder.
        std::filesystem::permissions(root_ + "/state", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }

    std::string FilePath(const std::string& name) const { return root_ + "/files/" + name; }
    std::string StateDir() const { return root_ + "/state"; }

    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
    std::optional<std::string> oldState_;
};
