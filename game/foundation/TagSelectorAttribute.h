#pragma once

namespace CommonUI {

/// Marks a string field as a tag selector for the authoring tools; no run-time behaviour.
class TagSelectorAttribute {};

} // namespace CommonUI
