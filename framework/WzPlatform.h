#pragma once
#include "platform/runtime/Component.h"

// Keeps its object only on the platforms it is meant for: an object marked for the other phone
// platform switches itself off at creation.
class WzPlatform : public Component {
public:
    enum class OS { Invalid = 0, iOS = 1, Android = 2 };

    explicit WzPlatform(OS os = OS::Invalid) : m_osType(os) { }

    OS m_osType { OS::Invalid };

protected:
    void Awake() override
    {
        if (m_osType == OS::iOS) {
            GetGameObject().SetActive(false);
        }
    }
};
