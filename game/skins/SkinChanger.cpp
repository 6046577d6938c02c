#include "game/skins/SkinChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/skins/SkinManager.h"

#include <nlohmann/json.hpp>

namespace Vantoro {

void SkinChanger::OnCreate() {
    SkinManager::onNewSkinSelected.Add(this, &SkinChanger::Handle_OnNewSkinSelected);
    _listening = true;
}

void SkinChanger::OnDestroy() {
    if (_listening) SkinManager::onNewSkinSelected.Remove(this, &SkinChanger::Handle_OnNewSkinSelected);
    _listening = false;
}

void SkinChanger::Handle_OnNewSkinSelected(const SkinData& data) {
    if (type == SkinType::Character && data.type == SkinType::Character)
        ChangeCharacterSkin(data);
    else if (type == SkinType::Ball && data.type == SkinType::Ball)
        ChangeBallSkin(data);
}

engine::SceneObject* SkinChanger::SwapModel(engine::Component& holder,
                                            engine::Ref<engine::SceneObject>& current, const SkinData& data) {
    if (!data.skinTemplate) {
        engine::Log::Errorf("{}: the skin {} has no model; the current one stays",
                            holder.sceneObject().name(), data.skinName);
        return nullptr;
    }
    if (engine::SceneObject* old = current.Get()) {
        // Out of every search at once (animators, limb colliders, the dribble point), gone at the frame's
        // end.
        old->SetActive(false);
        engine::Destroy(old);
    }
    engine::SceneObject* model = engine::Instantiate(*data.skinTemplate, &holder.transform());
    current = model;
    if (!model) return nullptr;
    // The holder's own parts that cache the model find the new one.
    holder.sceneObject().SendMessage("OnSkinModelChanged", {});
    engine::Trace::Emit("skin", {{"skinType", data.type == SkinType::Ball ? "Ball" : "Character"},
                                 {"id", data.ID},
                                 {"object", holder.sceneObject().name()}});
    return model;
}

void SkinChanger::ChangeCharacterSkin(const SkinData& data) {
    SwapModel(*this, objectToChange, data);
}

void SkinChanger::ChangeBallSkin(const SkinData& data) {
    SwapModel(*this, objectToChange, data);
}

void SkinChanger::ChangeSkinColor(const std::optional<engine::Material>& material) {
    if (!material || type != SkinType::Character) return;
    // The model is one mesh per bone; together they are the character's body, so each takes the tone.
    // Only the model's own: a carried ball below the footballer keeps its patches.
    engine::SceneObject* model = objectToChange ? objectToChange.Get() : &sceneObject();
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (r->materials.size() < 2) continue;
        r->materials[1] = *material;
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SkinChanger) {
    using Vantoro::SkinChanger;
    type.Field("skinType", &SkinChanger::type); // "type" names the component class in data files
    type.Field("objectToChange", &SkinChanger::objectToChange);
}
