/*
 * Polls the shooter and the goal every frame and rewrites a label only when its value differs from
 * the copy kept from the last change. The copies start at zero, so a label keeps the text it was
 * given in the scene until the first non-zero value arrives. Missing labels are skipped, but the
 * copies still advance.
 */
#include "game/prototypes/hoop/GUI2.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/prototypes/hoop/GoalArea.h"
#include "game/prototypes/hoop/Shooter.h"

#include <fmt/format.h>

void GUI2::OnUpdate() {
    if (goalArea && goalArea->score() != tempScore) {
        tempScore = goalArea->score();
        if (textScore) textScore->SetText(fmt::format("{}", tempScore));
    }
    // The score above needs no shooter, so it is handled before this exit.
    if (!shooter) return;
    if (shooter->shotPower != tempShotPower) {
        tempShotPower = shooter->shotPower;
        if (textShotPower) textShotPower->SetText(fmt::format("{:.3f}", tempShotPower));
    }
    if (shooter->direction != tempShotDir) {
        tempShotDir = shooter->direction;
        // Shown in the shooter's own axes.
        const engine::Vector3 d =
            (engine::Quaternion::Euler(-shooter->transform().eulerAngles()) * tempShotDir).Normalized();
        if (textDirection) textDirection->SetText(fmt::format("{:.2f}, {:.2f}, {:.2f}", d.x, d.y, d.z));
    }
}

// Reloads the active scene, finding its build index by name; without an active scene nothing
// happens.
void GUI2::PushedResetButton() {
    if (auto* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(engine::SceneManager::BuildIndexOf(scene->name()));
}

ENGINE_REFLECT(GUI2) {
    type.Field("shooter", &GUI2::shooter);
    type.Field("goalArea", &GUI2::goalArea);
    type.Field("textScore", &GUI2::textScore);
    type.Field("textShotPower", &GUI2::textShotPower);
    type.Field("textDirection", &GUI2::textDirection);
    type.Operation("PushedResetButton", &GUI2::PushedResetButton);
}
