#pragma once

namespace CommonUI::Events {

/// A level button of a level list was clicked.
class LevelItemClicked {
public:
    explicit LevelItemClicked(int level = 0) : level(level) {}

    int level;
};

} // namespace CommonUI::Events
