#pragma once

// The order in which hooks and callbacks ran, for tests that check it.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// Lines of "who:what" in the order they were noted; compares as a list of strings
/// (EXPECT_THAT(journal, ElementsAre("a:Create", "a:Enable"))).
class HookJournal : public std::vector<std::string> {
public:
    void Note(std::string_view who, std::string_view what) {
        std::string line(who);
        line += ':';
        line += what;
        push_back(std::move(line));
    }
    /// What was noted since the last call, oldest first.
    std::vector<std::string> Take() {
        std::vector<std::string> lines(begin(), end());
        clear();
        return lines;
    }
};

} // namespace testing_support
