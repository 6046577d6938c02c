/*
 * Subscribes to ExplosiveShoot's two static events for the life of the component. Each swipe event
 * replaces the whole line with the samples it carries, and the end event switches the line off
 * without clearing its points.
 */
#include "game/prototypes/sandbox/SwipeDrawer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "game/prototypes/sandbox/ExplosiveShoot.h"

void SwipeDrawer::OnCreate() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    ExplosiveShoot::OnSwipe.Add(this, &SwipeDrawer::Handle_OnSwipe);
    ExplosiveShoot::OnSwipeEnd.Add(this, &SwipeDrawer::Handle_OnSwipeEnd);
}

void SwipeDrawer::OnDestroy() {
    // The events outlive the scene; a drawer of an unloaded scene must not stay on them.
    ExplosiveShoot::OnSwipe.Remove(this, &SwipeDrawer::Handle_OnSwipe);
    ExplosiveShoot::OnSwipeEnd.Remove(this, &SwipeDrawer::Handle_OnSwipeEnd);
}

void SwipeDrawer::Handle_OnSwipe(SwipeData data) {
    engine::Camera* cam = engine::Camera::main();
    if (!lineRenderer || !cam) return;
    lineRenderer->SetEnabled(true);
    std::vector<engine::Vector3> points;
    points.reserve(data.Positions.size());
    // The samples are pixels and get a common depth of 1; converting them anew on each event fits
    // the line to the camera's present pose.
    for (const engine::Vector2& p : data.Positions)
        points.push_back(cam->ScreenToWorldPoint({p.x, p.y, 1}));
    lineRenderer->SetPositions(std::move(points));
}

void SwipeDrawer::Handle_OnSwipeEnd() {
    if (lineRenderer) lineRenderer->SetEnabled(false);
}

ENGINE_REFLECT(SwipeDrawer) {}
