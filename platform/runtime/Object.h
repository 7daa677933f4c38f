#pragma once
#include <memory>
#include <string>

#include "platform/runtime/Handle.h"

// Base of GameObject and Component: a name, an identity, and the token weak handles watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceId() const { return m_instanceId; }
    // Set once destruction has begun (hooks run); the memory stays valid until the end of the frame.
    bool IsDestroyed() const { return m_destroyed; }
    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return m_token; }

protected:
    // Handles read as none from here on.
    void MarkDestroyed();

private:
    std::shared_ptr<LifeToken> m_token;
    int m_instanceId { 0 };
    bool m_destroyed { false };
};
