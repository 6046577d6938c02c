/*
 * Builds an input-action set from JSON text held in the code and wraps it. The constructor parses
 * the text, takes ownership of the asset and caches plain pointers to its map and four actions,
 * which Dispose clears when it destroys the asset. The other methods mostly forward to the asset
 * and, once it is gone, do nothing or give an empty answer. HoverCameraActions works on the cached
 * pointers and connects a receiver to the actions' events.
 */
#include "game/devtools/XboxInputMaster.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// The constructor and XboxScheme look up the map, actions and scheme by the names written here, so
// a rename must be made in both places. Within the text, bindings refer to their action by name
// and to the scheme by its binding group.
const char* XboxInputMaster::Description() {
    return R"({ "name": "XboxInputMaster",
  "maps": [
    { "name": "HoverCamera",
      "actions": [
        { "name": "HorizontalMovement", "type": "PassThrough", "expectedControlType": "Stick", "initialStateCheck": false },
        { "name": "Look", "type": "PassThrough", "expectedControlType": "Stick", "initialStateCheck": false },
        { "name": "UpwardMovement", "type": "Value", "expectedControlType": "Digital", "initialStateCheck": true },
        { "name": "DownwardMovement", "type": "Value", "expectedControlType": "Digital", "initialStateCheck": true } ],
      "bindings": [
        { "action": "HorizontalMovement", "path": "<Gamepad>/leftStick", "groups": "Xbox" },
        { "action": "Look", "path": "<Gamepad>/rightStick", "groups": "Xbox" },
        { "action": "UpwardMovement", "path": "<Gamepad>/rightTrigger", "groups": "Xbox" },
        { "action": "DownwardMovement", "path": "<Gamepad>/leftTrigger", "groups": "Xbox" } ] } ],
  "controlSchemes": [
    { "name": "Xbox", "bindingGroup": "Xbox",
      "devices": [ { "devicePath": "<Gamepad>", "isOptional": false } ] } ] })";
}

// When the asset cannot be built, the error is logged and the object stays empty, as after
// Dispose. Text that is not valid JSON throws from parse instead.
XboxInputMaster::XboxInputMaster() {
    auto loaded = engine::InputActionAsset::FromJson(nlohmann::json::parse(Description()), "XboxInputMaster");
    if (!loaded) {
        engine::Log::Errorf("XboxInputMaster: {}", loaded.GetError().message);
        return;
    }
    _asset = std::move(*loaded);
    // The actions are looked up through this pointer right away, so the description must contain a
    // map with this name.
    _hoverCamera = _asset->FindActionMap("HoverCamera");
    _horizontalMovement = _hoverCamera->FindAction("HorizontalMovement");
    _look = _hoverCamera->FindAction("Look");
    _upwardMovement = _hoverCamera->FindAction("UpwardMovement");
    _downwardMovement = _hoverCamera->FindAction("DownwardMovement");
}

XboxInputMaster::~XboxInputMaster() {
    Dispose();
}

// A second call returns at once, which lets the destructor run after an explicit Dispose. The
// cached pointers are cleared because they point into the destroyed asset.
void XboxInputMaster::Dispose() {
    if (!_asset) return;
    _asset->Disable();
    _asset.reset();
    _hoverCamera = nullptr;
    _horizontalMovement = _look = _upwardMovement = _downwardMovement = nullptr;
    _hoverCameraActionsCallbackInterface = nullptr;
}

void XboxInputMaster::Enable() {
    if (_asset) _asset->Enable();
}
void XboxInputMaster::Disable() {
    if (_asset) _asset->Disable();
}
bool XboxInputMaster::Contains(const engine::InputAction* action) const {
    return _asset && _asset->Contains(action);
}
// The returned pointers are borrowed from the asset and must not be used after Dispose.
std::vector<engine::InputAction*> XboxInputMaster::actions() const {
    std::vector<engine::InputAction*> out;
    if (!_asset) return out;
    for (const auto& map : _asset->actionMaps())
        for (const auto& a : map->actions())
            out.push_back(a.get());
    return out;
}
std::vector<engine::InputBinding> XboxInputMaster::bindings() const {
    return _asset ? _asset->bindings() : std::vector<engine::InputBinding>{};
}
std::optional<engine::InputBinding> XboxInputMaster::bindingMask() const {
    return _asset ? _asset->bindingMask() : std::nullopt;
}
void XboxInputMaster::SetBindingMask(std::optional<engine::InputBinding> mask) {
    if (_asset) _asset->SetBindingMask(std::move(mask));
}
std::optional<std::vector<int>> XboxInputMaster::devices() const {
    return _asset ? _asset->devices() : std::nullopt;
}
void XboxInputMaster::SetDevices(std::optional<std::vector<int>> deviceIds) {
    if (_asset) _asset->SetDevices(std::move(deviceIds));
}
std::vector<engine::InputControlScheme> XboxInputMaster::controlSchemes() const {
    return _asset ? _asset->controlSchemes() : std::vector<engine::InputControlScheme>{};
}
// Without an asset the flag chooses between an exception and null; with one, the asset gets the
// same flag.
engine::InputAction* XboxInputMaster::FindAction(const std::string& actionNameOrId,
                                                 bool throwIfNotFound) const {
    if (!_asset) {
        if (throwIfNotFound) throw std::invalid_argument("XboxInputMaster: the action set was disposed");
        return nullptr;
    }
    return _asset->FindAction(actionNameOrId, throwIfNotFound);
}
int XboxInputMaster::FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
    // Cleared first, so that after Dispose the caller gets -1 and null rather than the pointer it
    // passed in.
    action = nullptr;
    return _asset ? _asset->FindBinding(mask, action) : -1;
}

const engine::InputControlScheme& XboxInputMaster::XboxScheme() {
    if (!_asset) throw std::invalid_argument("XboxInputMaster: the action set was disposed");
    if (_xboxSchemeIndex == -1) _xboxSchemeIndex = _asset->FindControlSchemeIndex("Xbox");
    // If the index is still -1, the cast makes it the largest size_t and at() throws
    // std::out_of_range.
    return _asset->controlSchemes().at(static_cast<size_t>(_xboxSchemeIndex));
}

// Get() gives null once the set is disposed, and the call then does nothing.
void XboxInputMaster::HoverCameraActions::Enable() const {
    if (auto* m = Get()) m->Enable();
}
void XboxInputMaster::HoverCameraActions::Disable() const {
    if (auto* m = Get()) m->Disable();
}
bool XboxInputMaster::HoverCameraActions::IsEnabled() const {
    auto* m = Get();
    return m && m->IsEnabled();
}

// The receiver is remembered in the wrapper, not in this accessor, so another copy of the accessor
// can still disconnect it. It is held as a plain pointer and not owned: set another receiver or
// null before destroying it.
void XboxInputMaster::HoverCameraActions::SetCallbacks(IHoverCameraActions* instance) const {
    using Receiver = IHoverCameraActions;
    // Adding and removing share one table, so both cover the same twelve connections: four actions
    // with three events each.
    auto each = [&](Receiver* r, bool add) {
        struct Wire {
            engine::InputAction* action;
            void (Receiver::*handler)(const CallbackContext&);
        } wires[] = {{HorizontalMovement(), &Receiver::OnHorizontalMovement},
                     {Look(), &Receiver::OnLook},
                     {UpwardMovement(), &Receiver::OnUpwardMovement},
                     {DownwardMovement(), &Receiver::OnDownwardMovement}};
        for (const auto& w : wires) {
            // Without an asset the action pointers are null, and there is no event to connect.
            if (!w.action) continue;
            for (auto* e : {&w.action->started, &w.action->performed, &w.action->canceled}) {
                if (add)
                    e->Add(r, w.handler);
                else
                    e->Remove(r, w.handler);
            }
        }
    };
    // The old receiver is disconnected before the new one is added, so setting the same receiver
    // twice does not make it hear an event twice.
    if (_wrapper->_hoverCameraActionsCallbackInterface)
        each(_wrapper->_hoverCameraActionsCallbackInterface, false);
    _wrapper->_hoverCameraActionsCallbackInterface = instance;
    if (instance) each(instance, true);
}
