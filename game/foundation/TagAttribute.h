#pragma once

namespace CommonUI {

/// Marks a string field as a tag picker for the authoring tools; no run-time behaviour.
class TagAttribute {
public:
    explicit TagAttribute(bool useDefault = false) : _useDefaultTagFieldDrawer(useDefault) {}

    bool UseDefaultTagFieldDrawer() const { return _useDefaultTagFieldDrawer; }

private:
    bool _useDefaultTagFieldDrawer;
};

} // namespace CommonUI
