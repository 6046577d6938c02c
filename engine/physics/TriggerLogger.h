#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {

/// Writes every trigger and collision callback its object hears to the log (and so to the trace):
/// "[label] enter Other", "[label] stay Other", "[label] exit Other", "[label] collision Other 4.2".
/// For demo scenes and for checking trigger volumes in headless runs.
class TriggerLogger : public Component {
public:
    /// Name in the log lines; the object's name when empty.
    std::string label;
    bool logStay = true;
    bool logCollisions = true;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void Write(const char* what, const Collider& other) const;
};

} // namespace engine
