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
    while (bits_ < 20 && (std::size_t{1} << (bits_ + 4)) < heads.size()) {
        ++bits_;
    }
    Fill(byFour_, heads, kFirstFour);
    Fill(byEight_, heads, ~std::uint64_t{0});
}

std::size_t HeadIndex::GroupOf(std::uint64_t head) const {
    // Fibonacci hashing: the top bits of the product mix every bit of the head.
    return static_cast<std::size_t>((head * 0x9e3779b97f4a7c15ULL) >> (64 - bits_));
}

void HeadIndex::Fill(Groups& groups, const std::vector<std::uint64_t>& heads,
                     std::uint64_t mask) const {
    const std::size_t count = std::size_t{1} << bits_;
    groups.starts.assign(count + 1, 0);
    for (const std::uint64_t head : heads) {
        ++groups.starts[GroupOf(head & mask) + 1];
    }
    for (std::size_t group = 0; group < count; ++group) {
        groups.starts[group + 1] += groups.starts[group];
    }
    groups.lines.reserve(heads.size());
    MakeResident(groups.lines.data(), heads.size() * sizeof(std::uint32_t));
    groups.lines.resize(heads.size());
    std::vector<std::uint32_t> next(groups.starts.begin(), groups.starts.end() - 1);
    for (std::size_t line = 0; line < heads.size(); ++line) {
        groups.lines[next[GroupOf(heads[line] & mask)]++] = static_cast<std::uint32_t>(line);
    }
}

std::optional<std::span<const std::uint32_t>> HeadIndex::Candidates(std::string_view key) const {
    if (key.size() < 4) {
        return std::nullopt;
    }
    const bool eight = key.size() >= 8;
    const Groups& groups = eight ? byEight_ : byFour_;
    const std::size_t group =
        GroupOf(HeadInCapitals(key) & (eight ? ~std::uint64_t{0} : kFirstFour));
    return std::span<const std::uint32_t>(groups.lines.data() + groups.starts[group],
                                          groups.starts[group + 1] - groups.starts[group]);
}

}  // namespace tollvane::engine
