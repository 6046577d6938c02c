#pragma once

namespace CommonUI::Events {

class PendingRestartLevel {};

} // namespace CommonUI::Events
