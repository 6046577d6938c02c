/*
 * Carries a level number as a plain event value, 0 unless set.
 */
#pragma once

namespace CommonUI::Events {

class LevelStarted {
public:
    int level = 0;
};

} // namespace CommonUI::Events
