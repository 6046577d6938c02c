/*
 * Keeps one character model standing in the world and replaces it when the timer runs out or a
 * character skin is selected. Both routes go through Show, which removes the old model before
 * making the next, and both refill the timer. Listening lasts from OnCreate to OnDestroy, so
 * selections also arrive while the showcase is hidden, and the handler turns those away.
 */
#include "game/skins/CharacterShowCaser.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/skins/SkinManager.h"

void CharacterShowCaser::OnCreate() {
    Vantoro::SkinManager::onNewSkinSelected.Add(this, &CharacterShowCaser::Handle_OnNewSkinSelected);
    _listening = true;
}

void CharacterShowCaser::OnDestroy() {
    if (_listening)
        Vantoro::SkinManager::onNewSkinSelected.Remove(this, &CharacterShowCaser::Handle_OnNewSkinSelected);
    _listening = false;
}

void CharacterShowCaser::OnEnable() {
    // Selections made while hidden were dropped, so the current one is fetched from the manager
    // here.
    ShowSelected();
}

void CharacterShowCaser::OnStart() {
    // Gives the first model its full time; left at 0, the timer would run out on the first update.
    _currentTime = changeCharacterTimer;
}

void CharacterShowCaser::OnDisable() {
    // The model stands on its own in the world: it goes when the showcase is put away.
    if (engine::SceneObject* old = _currentCharacter.Get()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    _currentCharacter = nullptr;
}

void CharacterShowCaser::OnUpdate() {
    if (engine::SceneObject* shown = _currentCharacter.Get(); shown && turnSpeed != 0)
        shown->transform().Rotate({0, turnSpeed * engine::Time::deltaTime(), 0}, engine::Space::World);
    _currentTime -= engine::Time::deltaTime();
    if (_currentTime > 0) return;
    // Refilled to the full value without carrying over the overshoot, so even a long frame changes
    // the model only once.
    _currentTime = changeCharacterTimer;
    if (characters.empty()) return;
    // Three entries run 0, 1, 2, 0. Stepping before showing makes entry 1 follow the starting
    // entry 0, and the empty list has to return first because the remainder by zero is undefined.
    _characterIndex = (_characterIndex + 1) % static_cast<std::int32_t>(characters.size());
    Show(characters[static_cast<size_t>(_characterIndex)]);
}

void CharacterShowCaser::Show(const std::shared_ptr<engine::Template>& model) {
    if (engine::SceneObject* old = _currentCharacter.Get()) {
        // Out of every search at once (animators, limb colliders), gone at the frame's end.
        old->SetActive(false);
        engine::Destroy(old);
    }
    // A null entry leaves the place empty until the next change.
    _currentCharacter =
        model ? engine::Instantiate(*model, transform().position(), engine::Quaternion::identity()) : nullptr;
}

void CharacterShowCaser::ShowSelected() {
    auto* manager = Vantoro::SkinManager::Instance();
    if (!manager) return;
    if (const Vantoro::SkinData* skin =
            manager->GetSkin(manager->SelectedCharacterSkinID, Vantoro::SkinType::Character))
        Handle_OnNewSkinSelected(*skin);
}

void CharacterShowCaser::Handle_OnNewSkinSelected(const Vantoro::SkinData& data) {
    // A hidden showcase shows nothing; it catches up with the selection when it appears.
    if (data.type != Vantoro::SkinType::Character || !data.skinTemplate || !IsActiveAndEnabled()) return;
    // Templates are compared by path, so two objects for the same path count as one model. If none
    // matches, the chosen model is still shown and the timer later goes on from the old index.
    for (size_t i = 0; i < characters.size(); ++i)
        if (characters[i] && characters[i]->path == data.skinTemplate->path)
            _characterIndex = static_cast<std::int32_t>(i);
    Show(data.skinTemplate);
    _currentTime = changeCharacterTimer;
}

ENGINE_REFLECT(CharacterShowCaser) {
    type.Field("characters", &CharacterShowCaser::characters);
    type.Field("changeCharacterTimer", &CharacterShowCaser::changeCharacterTimer);
    type.Field("turnSpeed", &CharacterShowCaser::turnSpeed);
    type.Field("_currentCharacter", &CharacterShowCaser::_currentCharacter);
}
