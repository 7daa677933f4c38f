/*
 * Numbers objects from 1 and clears the shared token's target on MarkDestroyed or destruction, so
 * remaining token holders see null.
 */
#include "platform/runtime/Object.h"

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : m_token(std::make_shared<LifeToken>()), m_instanceId(g_nextInstanceId++) { m_token->target = this; }

Object::~Object() { m_token->target = nullptr; }

void Object::MarkDestroyed()
{
    m_destroyed = true;
    m_token->target = nullptr;
}
