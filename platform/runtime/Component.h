#pragma once
#include <cstdint>

#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

class GameObject;
class Transform;

// Behaviour attached to a GameObject. The runtime calls the non-virtual entry points, which call the
// protected hooks in this order: Awake (at creation, or at the object's first activation), OnEnable,
// Start (once, in the frame after creation, before the first Update), Update, LateUpdate, OnDisable,
// OnDestroy. Deactivating the object stops the routines started on it; disabling only the component
// does not.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    const std::string& GetName() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template<typename T>
    T* GetComponent() const;
    template<typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template<typename T>
    T* GetComponentInParent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Runtime entry points; game code does not call these.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunUpdate() { Update(); }
    void RunLateUpdate() { LateUpdate(); }
    void RunDestroy();
    bool IsAwake() const { return m_awake; }
    bool IsStarted() const { return m_started; }
    void Attach(GameObject& owner) { m_gameObject = &owner; }
    // A byte of facts about this component's type that a layer above works out once per object
    // instead of once per look (the UI's parts: canvas, graphic, ...); UNKNOWN_KIND until it does.
    static constexpr uint16_t UNKNOWN_KIND = 0x100;
    uint16_t GetKindCache() const { return m_kindCache; }
    void SetKindCache(uint8_t kind) const { m_kindCache = kind; }

protected:
    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void Start() { }
    virtual void Update() { }
    virtual void LateUpdate() { }
    virtual void OnDisable() { }
    virtual void OnDestroy() { }

private:
    GameObject* m_gameObject { nullptr };
    bool m_enabled { true };
    bool m_awake { false };
    bool m_started { false };
    // True between RunEnable and RunDisable, so the two hooks always pair up.
    bool m_enabledCalled { false };
    mutable uint16_t m_kindCache { UNKNOWN_KIND };
};

// GameObject needs Component complete, and Component's templates need GameObject; it defines them.
#include "platform/runtime/GameObject.h"
