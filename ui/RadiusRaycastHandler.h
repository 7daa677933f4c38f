#pragma once
#include <memory>
#include <vector>

#include "platform/ui/BaseRaycaster.h"
#include "ui/RadiusRaycasterResult.h"

class RadiusRaycaster;

// Runs every enabled radius raycaster for a pointer event and hands the event system exactly one
// hit: the best over all canvases. Result holders come from a pool (50 at creation) so a pointer
// event allocates nothing in the steady state.
class RadiusRaycastHandler : public BaseRaycaster {
public:
    static constexpr int INITIAL_POOL = 50;

    static RadiusRaycastHandler* I();
    // True while a handler is alive and enabled, so the radius raycasters leave the work to it.
    static bool IsActive();

    void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) override;
    Camera* GetEventCamera() override { return nullptr; }

    RadiusRaycasterResult* GetRadiusRaycasterResult();
    void ReturnRadiusRaycasterResult(RadiusRaycasterResult* result);
    void AddToList(RadiusRaycaster* raycaster);
    void RemoveFromList(RadiusRaycaster* raycaster);

    const std::vector<RadiusRaycaster*>& GetEnabledList() const { return m_enabledList; }
    int GetPoolSize() const { return int(m_pool.size()); }
    int GetOwnedCount() const { return int(m_owned.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::unique_ptr<RadiusRaycasterResult>> m_owned;
    std::vector<RadiusRaycasterResult*> m_pool;
    std::vector<RadiusRaycaster*> m_enabledList;
    std::vector<RadiusRaycasterResult*> m_rayCasterResults;
};
