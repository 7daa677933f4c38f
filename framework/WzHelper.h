#pragma once
#include <string>
#include <string_view>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Vector.h"

// Store and studio links, angle helpers and a recursive child search.
class WzHelper {
public:
    // Deployment values: the store's details-page address (the package id is appended), the
    // studio's developer page and its social-network page. Environment variables override them
    // (FRANDLE_STORE_DETAILS_URL, FRANDLE_DEVELOPER_PAGE, FRANDLE_SOCIAL_PAGE); the package id is
    // the device layer's application identifier.
    struct StudioLinks {
        std::string storeDetailsPrefix { "https://store.frandle.dev/details?id=" };
        std::string developerPage { "https://store.frandle.dev/developer?id=Frandle+Studio" };
        std::string socialPage { "https://social.frandle.dev/frandlestudio" };
    };
    static StudioLinks GetStudioLinks();
    static void SetStudioLinks(StudioLinks links);

    static std::string GetStoreLink(std::string_view packageId);
    static std::string GetAppLink();
    static bool RateUs(bool force);
    static void MoreGames(std::string_view overrideLink = {});
    static void LikeFacebook();
    static bool IsOnline();

    // Signed angle in degrees in [-180, 180] from forwardDir to the direction, positive when turned
    // counter-clockwise in the x-y plane; forwardDir must be of unit length.
    static float GetAngle(Vector3 fromPos, Vector3 toPos, Vector3 forwardDir);
    static float GetAngle(Vector3 vDir, Vector3 forwardDir);
    static float GetPositiveAngle(float a) { return a < 0 ? a + 360.f : a; }
    static float GetNegativeAngle(float a) { return a > 180.f ? a - 360.f : a; }
    static float GetNormalAngle(float a) { return a < -180.f ? a + 360.f : (a > 180.f ? a - 360.f : a); }

    // Depth first through the children of obj: the first descendant called `name` that has a T.
    template<typename T>
    static T* FindChildRecursive(const GameObject& obj, std::string_view name)
    {
        for (const auto& child : obj.Children()) {
            if (child->IsDestroyed()) {
                continue;
            }
            if (child->GetName() == name) {
                if (T* t = child->GetComponent<T>()) {
                    return t;
                }
            }
            if (T* t = FindChildRecursive<T>(*child, name)) {
                return t;
            }
        }
        return nullptr;
    }
};
