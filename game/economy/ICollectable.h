#pragma once

namespace Vantoro {

/// Something a collector can pick up; each kind decides what being collected means.
class ICollectable {
public:
    virtual ~ICollectable() = default;
    virtual void OnCollected() = 0;
};

} // namespace Vantoro
