/*
 * Creates the tools' rig from a template at most once through Install and marks it to survive
 * scene loads. Each frame OnUpdate compares the active scene with the one it last saw, and on a
 * change moves the hover camera to that scene's own view. Between changes the camera's pose is
 * left alone, so a flight is not disturbed.
 */
#include "game/devtools/DevToolsRig.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/devtools/HoverCameraController.h"

void DevToolsRig::Install(const engine::Options& options) {
    if (!options.devtools) return;
    // A rig kept from an earlier scene is found here, so a repeated call adds no second one.
    if (engine::FindObjectOfType<DevToolsRig>(true)) return;
    Create();
}

engine::SceneObject* DevToolsRig::Create() {
    auto t = engine::Assets::TryLoad<engine::Template>(TemplatePath);
    if (!t) {
        engine::Log::Errorf("Developer tools: cannot load {}: {}", TemplatePath, t.GetError().message);
        return nullptr;
    }
    engine::SceneObject* rig = engine::Instantiate(**t);
    if (!rig) return nullptr; // the loader said why
    engine::DontDestroyOnLoad(rig);
    engine::Log::Info("Developer tools on: fly with a gamepad, or W A S D, arrows, E and Q");
    return rig;
}

void DevToolsRig::OnUpdate() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // The name is checked along with the pointer because a new scene can be allocated at the
    // address of a freed one. The stored pointer is only compared, never followed.
    if (!active || (active == _scene && active->name() == _sceneName)) return;
    _scene = active;
    _sceneName = active->name();
    // Start where the scene's own view is, so the flight begins from what the player sees.
    auto* hover = GetComponentInChildren<HoverCameraController>(true);
    engine::Camera* sceneCamera = nullptr;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (!hover || &c->sceneObject() != &hover->sceneObject()) {
            // The first camera not on the hover camera's object is the fallback; one tagged
            // MainCamera replaces it and ends the search.
            if (!sceneCamera || c->CompareTag("MainCamera")) sceneCamera = c;
            if (c->CompareTag("MainCamera")) break;
        }
    if (hover && sceneCamera)
        hover->transform().SetPositionAndRotation(sceneCamera->transform().position(),
                                                  sceneCamera->transform().rotation());
}

ENGINE_REFLECT(DevToolsRig) {}
