/*
 * Builds store and studio addresses, opens them through Device, and measures signed angles in the
 * x-y plane. Addresses are resolved at each call: the links stored by SetStudioLinks, or else the
 * built-in defaults, are overridden field by field from the environment, so a change takes effect
 * at the next call.
 */
#include "framework/WzHelper.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/device/Device.h"

namespace {

std::optional<WzHelper::StudioLinks>& Links()
{
    static std::optional<WzHelper::StudioLinks> links;
    return links;
}

std::string FromEnv(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset, so it cannot blank out a link.
    return v && *v ? std::string(v) : fallback;
}

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

WzHelper::StudioLinks WzHelper::GetStudioLinks()
{
    StudioLinks links = Links().value_or(StudioLinks {});
    links.storeDetailsPrefix = FromEnv("FRANDLE_STORE_DETAILS_URL", links.storeDetailsPrefix);
    links.developerPage = FromEnv("FRANDLE_DEVELOPER_PAGE", links.developerPage);
    links.socialPage = FromEnv("FRANDLE_SOCIAL_PAGE", links.socialPage);
    return links;
}

void WzHelper::SetStudioLinks(StudioLinks links) { Links() = std::move(links); }

std::string WzHelper::GetStoreLink(std::string_view packageId)
{
    // A package id is letters, digits, '.' and '_'; anything else would change the address.
    std::string id;
    for (char c : packageId) {
        // Without the cast, a negative char, such as a byte of a non-ASCII letter, would be
        // undefined behaviour in isalnum.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_') {
            id += c;
        }
    }
    return GetStudioLinks().storeDetailsPrefix + id;
}

std::string WzHelper::GetAppLink() { return GetStoreLink(Device::AppIdentifier()); }

bool WzHelper::RateUs(bool force)
{
    if (!force) {
        return false;
    }
    Device::OpenURL(GetAppLink());
    return true;
}

void WzHelper::MoreGames(std::string_view overrideLink)
{
    Device::OpenURL(overrideLink.empty() ? GetStudioLinks().developerPage : std::string(overrideLink));
}

void WzHelper::LikeFacebook() { Device::OpenURL(GetStudioLinks().socialPage); }

bool WzHelper::IsOnline() { return Device::Reachability() != NetworkReachability::NotReachable; }

float WzHelper::GetAngle(Vector3 fromPos, Vector3 toPos, Vector3 forwardDir) { return GetAngle(toPos - fromPos, forwardDir); }

float WzHelper::GetAngle(Vector3 vDir, Vector3 forwardDir)
{
    const float length = vDir.Length();
    const Vector3 v = length > 0 ? vDir / length : Vector3 {};
    // forwardDir turned by -90 degrees about z.
    const Vector3 right { forwardDir.y, -forwardDir.x, forwardDir.z };
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would give
    // NaN.
    const float a = std::acos(Mathf::Clamp(Dot(v, forwardDir), -1.f, 1.f));
    // acos does not tell the side, so right supplies the sign: forwardDir (1, 0, 0) with vDir (0,
    // -2, 0) gives 90 degrees and Dot(v, right) = 1, hence -90.
    return (Dot(v, right) > 0 ? -a : a) * 57.29578f;
}
