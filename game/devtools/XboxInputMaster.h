#pragma once

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The free-fly camera's input-action set: one map, "HoverCamera", with its four gamepad actions, and
/// one control scheme, "Xbox". Built from the description it carries (docs/input-actions.md).
class XboxInputMaster {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    /// Who hears the map's actions (SetCallbacks).
    class IHoverCameraActions {
    public:
        virtual ~IHoverCameraActions() = default;
        virtual void OnHorizontalMovement(const CallbackContext& context) = 0;
        virtual void OnLook(const CallbackContext& context) = 0;
        virtual void OnUpwardMovement(const CallbackContext& context) = 0;
        virtual void OnDownwardMovement(const CallbackContext& context) = 0;
    };

    /// Accessor of the "HoverCamera" map; cheap to copy, valid while its XboxInputMaster lives.
    class HoverCameraActions {
    public:
        explicit HoverCameraActions(XboxInputMaster* wrapper) : _wrapper(wrapper) {}
        engine::InputAction* HorizontalMovement() const { return _wrapper->_horizontalMovement; }
        engine::InputAction* Look() const { return _wrapper->_look; }
        engine::InputAction* UpwardMovement() const { return _wrapper->_upwardMovement; }
        engine::InputAction* DownwardMovement() const { return _wrapper->_downwardMovement; }
        engine::InputActionMap* Get() const { return _wrapper->_hoverCamera; }
        void Enable() const;
        void Disable() const;
        bool IsEnabled() const;
        /// Moves the started, performed and canceled handlers of the four actions from the previous
        /// receiver to `instance` (none: just removes them).
        void SetCallbacks(IHoverCameraActions* instance) const;

    private:
        XboxInputMaster* _wrapper;
    };

    XboxInputMaster();
    ~XboxInputMaster();
    XboxInputMaster(const XboxInputMaster&) = delete;
    XboxInputMaster& operator=(const XboxInputMaster&) = delete;

    /// Destroys the action set (disabling it first); the accessors are empty afterwards.
    void Dispose();
    engine::InputActionAsset* asset() const { return _asset.get(); }

    void Enable();
    void Disable();
    bool Contains(const engine::InputAction* action) const;
    /// Every action of the set, map by map.
    std::vector<engine::InputAction*> actions() const;
    std::vector<engine::InputBinding> bindings() const;
    std::optional<engine::InputBinding> bindingMask() const;
    void SetBindingMask(std::optional<engine::InputBinding> mask);
    std::optional<std::vector<int>> devices() const;
    void SetDevices(std::optional<std::vector<int>> deviceIds);
    std::vector<engine::InputControlScheme> controlSchemes() const;
    engine::InputAction* FindAction(const std::string& actionNameOrId, bool throwIfNotFound = false) const;
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const;

    HoverCameraActions HoverCamera() { return HoverCameraActions(this); }
    /// The scheme "Xbox", looked up the first time and then remembered by index.
    const engine::InputControlScheme& XboxScheme();

    /// The set's description.
    static const char* Description();

private:
    std::unique_ptr<engine::InputActionAsset> _asset;
    engine::InputActionMap* _hoverCamera = nullptr;
    IHoverCameraActions* _hoverCameraActionsCallbackInterface = nullptr;
    engine::InputAction* _horizontalMovement = nullptr;
    engine::InputAction* _look = nullptr;
    engine::InputAction* _upwardMovement = nullptr;
    engine::InputAction* _downwardMovement = nullptr;
    int _xboxSchemeIndex = -1;
};
