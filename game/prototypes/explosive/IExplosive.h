#pragma once

namespace ExplosiveShootBall {

/// Something a hard enough ball hit blows up.
class IExplosive {
public:
    virtual ~IExplosive() = default;
    virtual void Explode() = 0;
};

} // namespace ExplosiveShootBall
