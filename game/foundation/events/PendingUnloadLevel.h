#pragma once

namespace CommonUI::Events {

class PendingUnloadLevel {};

} // namespace CommonUI::Events
