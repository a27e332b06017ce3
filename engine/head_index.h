#pragma once
// The lines of a text grouped by their first characters, for a text asked for many keys: a key
// of four characters or more is looked for among the lines whose first four characters (or,
// for a key of eight or more, whose first eight) fall into its group, instead of among all
// lines. A group may hold lines of other beginnings too; the caller tests each line it visits.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tollvane::engine {

class HeadIndex {
  public:
    // `heads` holds each line's first eight characters in capitals (HeadInCapitals); at most
    // 2^32 - 1 lines.
    explicit HeadIndex(const std::vector<std::uint64_t>& heads);

    // The lines, in order, among which every line that begins with `key` is; nullopt for a key
    // of fewer than four characters, which the index cannot narrow down.
    std::optional<std::span<const std::uint32_t>> Candidates(std::string_view key) const;

    static constexpr std::size_t kMostLines = 0xffffffffU;

  private:
    struct Groups {
        std::vector<std::uint32_t> starts;       // where each group begins in `lines`; one more
        std::unique_ptr<std::uint32_t[]> lines;  // the lines, group after group, each in order
    };
    std::size_t GroupOf(std::uint64_t head) const;

    unsigned bits_ = 0;
    Groups byFour_;
    Groups byEight_;
};

}  // namespace tollvane::engine
