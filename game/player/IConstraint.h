#pragma once

namespace Vantoro {

/// A forward cap of the carrier at a world z.
class IConstraint {
public:
    virtual ~IConstraint() = default;
    virtual void ZConstraint(float z) = 0;
};

} // namespace Vantoro
