#pragma once
#include <memory>

// What a weak handle watches: the object's address while it lives, nullptr once it is destroyed.
struct LifeToken {
    void* target { nullptr };
};

// A weak reference to a GameObject or Component. It reads as none once the target is destroyed,
// so callbacks, requests and pages can hold one without keeping anything alive.
template<typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) { }
    Handle(T* target)
    {
        if (target) {
            m_token = target->LifeTokenPtr();
            m_target = target;
        }
    }

    T* Get() const { return (m_token && m_token->target) ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { m_token.reset(); m_target = nullptr; }

private:
    std::shared_ptr<LifeToken> m_token;
    T* m_target { nullptr };
};

// True when the handle or pointer names nothing alive.
template<typename T>
bool CheckNull(const Handle<T>& handle) { return !handle; }
