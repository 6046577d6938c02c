#pragma once

#include "game/prototypes/hoop/ShooterBase.h"

/// The hoop shooter of the explosive mode: it stops once that mode has no balls left, reports every
/// shot to it, plays its shot sound and lets the ball's lifetime run.
class Shooter : public ShooterBase {
protected:
    bool Halted() override;
    void AfterLaunch(engine::SceneObject& ball) override;
    void AfterDetach(engine::SceneObject& ball) override;

private:
    bool _reportedNoManager = false;
};
