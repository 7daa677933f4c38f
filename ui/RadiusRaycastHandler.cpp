/*
 * Runs the listed radius raycasters for a pointer event and passes on a single winning hit.
 * Raycasters enter and leave m_enabledList as they are enabled and disabled. Raycast borrows a
 * result holder for each of them, keeps the filled ones until the winner is picked, then returns
 * them. m_owned keeps the holders alive, while m_pool only points to the idle ones.
 */
#include "ui/RadiusRaycastHandler.h"

#include <algorithm>

#include "platform/runtime/Handle.h"
#include "platform/ui/PointerEventData.h"
#include "ui/RadiusRaycaster.h"
#include "ui/RadiusRaycasterResult.h"

namespace {
Handle<RadiusRaycastHandler>& Instance()
{
    static Handle<RadiusRaycastHandler> instance;
    return instance;
}
} // namespace

RadiusRaycastHandler* RadiusRaycastHandler::I() { return Instance().Get(); }

bool RadiusRaycastHandler::IsActive()
{
    RadiusRaycastHandler* handler = I();
    return handler && handler->IsActiveAndEnabled();
}

void RadiusRaycastHandler::Awake()
{
    Instance() = this;
    m_owned.reserve(INITIAL_POOL);
    m_pool.reserve(INITIAL_POOL * 2);
    m_rayCasterResults.reserve(INITIAL_POOL);
    m_enabledList.reserve(INITIAL_POOL);
    for (int i = 0; i < INITIAL_POOL; ++i) {
        m_owned.push_back(std::make_unique<RadiusRaycasterResult>());
        m_pool.push_back(m_owned.back().get());
    }
    // Raycasters enabled before the handler existed would otherwise never take a touch again:
    // their own Raycast stays silent while a handler exists.
    for (RadiusRaycaster* raycaster : RadiusRaycaster::EnabledRaycasters()) {
        AddToList(raycaster);
    }
}

void RadiusRaycastHandler::OnDestroy()
{
    // A newer handler may have taken the slot in its Awake; its registration must survive the end
    // of this one.
    if (Instance().Get() == this) {
        Instance().Reset();
    }
}

RadiusRaycasterResult* RadiusRaycastHandler::GetRadiusRaycasterResult()
{
    // A new holder goes straight to the caller and joins the pool only when it is returned, so the
    // pool grows to the peak demand.
    if (m_pool.empty()) {
        m_owned.push_back(std::make_unique<RadiusRaycasterResult>());
        return m_owned.back().get();
    }
    RadiusRaycasterResult* result = m_pool.front();
    m_pool.erase(m_pool.begin());
    return result;
}

void RadiusRaycastHandler::ReturnRadiusRaycasterResult(RadiusRaycasterResult* result)
{
    if (!result) {
        return;
    }
    // Cleared before pooling because Raycast reads a non-empty list as a hit; leftovers would show
    // up as a false one.
    result->Clear();
    m_pool.push_back(result);
}

void RadiusRaycastHandler::AddToList(RadiusRaycaster* raycaster)
{
    // A raycaster can arrive both from Awake and from its own enabling; a double entry would be
    // run twice for each event.
    if (raycaster && std::find(m_enabledList.begin(), m_enabledList.end(), raycaster) == m_enabledList.end()) {
        m_enabledList.push_back(raycaster);
    }
}

void RadiusRaycastHandler::RemoveFromList(RadiusRaycaster* raycaster) { std::erase(m_enabledList, raycaster); }

void RadiusRaycastHandler::Raycast(PointerEventData& data, std::vector<RaycastResult>& results)
{
    m_rayCasterResults.clear();
    for (size_t i = 0; i < m_enabledList.size(); ++i) {
        RadiusRaycaster* raycaster = m_enabledList[i];
        RadiusRaycasterResult* result = GetRadiusRaycasterResult();
        result->m_eventData = &data;
        result->m_rayCaster = raycaster;
        raycaster->RaycastManual(data, result->m_list);
        if (result->m_list.empty()) {
            ReturnRadiusRaycasterResult(result);
        } else {
            m_rayCasterResults.push_back(result);
        }
    }
    if (!m_rayCasterResults.empty()) {
        RadiusRaycasterResult* best = m_rayCasterResults.front();
        for (size_t i = 1; i < m_rayCasterResults.size(); ++i) {
            // Only a strictly better result replaces the best, so on a tie the raycaster listed
            // earlier wins. Each kept list has at least one entry, which makes the front() below
            // valid.
            if (RadiusRaycasterResult::Compare(*m_rayCasterResults[i], *best) < 0) {
                best = m_rayCasterResults[i];
            }
        }
        results.push_back(best->m_list.front());
    }
    // Must come after the winning hit is copied into results, since returning a holder clears it.
    for (RadiusRaycasterResult* result : m_rayCasterResults) {
        ReturnRadiusRaycasterResult(result);
    }
    m_rayCasterResults.clear();
}
