/*
 * Two groupings of the line numbers are built by counting sort, one on the first four characters
 * and one on the first eight. Each is a flat array of numbers plus a table of where its groups
 * start. A lookup hashes the key as the lines were hashed and returns that group as a view into
 * the index, valid only while the index lives.
 */
#include "engine/head_index.h"

#include "engine/line_match.h"
#include "platform/base/resident_room.h"

namespace tollvane::engine {

namespace {

constexpr std::uint64_t kFirstFour = 0xffffffffULL;

}  // namespace

HeadIndex::HeadIndex(const std::vector<std::uint64_t>& heads) {
    // About sixteen lines a group, from 256 groups to a million.
    bits_ = 8;
    // For 5000 lines, 8 bits cover 4096 and 9 bits cover 8192, so there are 512 groups.
    while (bits_ < 20 && (std::size_t{1} << (bits_ + 4)) < heads.size()) {
        ++bits_;
    }
    // Both groupings are counted in one pass over the heads and filled in another.
    const std::size_t count = std::size_t{1} << bits_;
    byFour_.starts.assign(count + 1, 0);
    byEight_.starts.assign(count + 1, 0);
    for (const std::uint64_t head : heads) {
        ++byFour_.starts[GroupOf(head & kFirstFour) + 1];
        ++byEight_.starts[GroupOf(head) + 1];
    }
    // Counts sit one place ahead, so running sums turn them into starts: groups of 2, 0 and 3
    // lines give 0, 2, 2, 5.
    for (std::size_t group = 0; group < count; ++group) {
        byFour_.starts[group + 1] += byFour_.starts[group];
        byEight_.starts[group + 1] += byEight_.starts[group];
    }
    for (Groups* groups : {&byFour_, &byEight_}) {
        groups->lines = std::make_unique_for_overwrite<std::uint32_t[]>(heads.size());
        MakeResident(groups->lines.get(), heads.size() * sizeof(std::uint32_t));
    }
    // These copies advance as lines are placed, while the starts stay fixed. Going through the
    // lines upwards keeps each group sorted, which the binary search in FileText needs.
    std::vector<std::uint32_t> nextFour(byFour_.starts.begin(), byFour_.starts.end() - 1);
    std::vector<std::uint32_t> nextEight(byEight_.starts.begin(), byEight_.starts.end() - 1);
    for (std::size_t line = 0; line < heads.size(); ++line) {
        const auto number = static_cast<std::uint32_t>(line);
        byFour_.lines[nextFour[GroupOf(heads[line] & kFirstFour)]++] = number;
        byEight_.lines[nextEight[GroupOf(heads[line])]++] = number;
    }
}

// Filling and lookup must use the same bits_, or a key would land in another group than its lines.
std::size_t HeadIndex::GroupOf(std::uint64_t head) const {
    // Fibonacci hashing: the top bits of the product mix every bit of the head.
    return static_cast<std::size_t>((head * 0x9e3779b97f4a7c15ULL) >> (64 - bits_));
}

std::optional<std::span<const std::uint32_t>> HeadIndex::Candidates(std::string_view key) const {
    if (key.size() < 4) {
        return std::nullopt;
    }
    // A key of four to seven characters is masked to four: "RUN=AB" gets the group of "RUN=". A
    // group without lines gives an empty span, not nullopt.
    const bool eight = key.size() >= 8;
    const Groups& groups = eight ? byEight_ : byFour_;
    const std::size_t group =
        GroupOf(HeadInCapitals(key) & (eight ? ~std::uint64_t{0} : kFirstFour));
    return std::span<const std::uint32_t>(groups.lines.get() + groups.starts[group],
                                          groups.starts[group + 1] - groups.starts[group]);
}

}  // namespace tollvane::engine
