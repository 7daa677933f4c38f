#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class EffectHelper;

// A composite effect: parts (EffectHelper children) that play by time or trigger one another,
// moving between the effect's markers "StartPos", "EndPos" and "LookPos". It steps itself every
// frame while playing; with TEST set it plays at start.
class MovEffect : public Component {
public:
    bool TEST { false };
    float m_time { 0 };

    void Play(float delayTimer);
    void Stop();
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    // One step; answers true when finished or paused.
    bool OnUpdate();
    bool IsPlaying() const { return m_playing && !m_finished; }
    bool IsFinished() const { return m_finished; }
    bool IsTriggered() const { return !m_activatedTriggers.empty(); }
    const std::vector<int>& GetActivatedTriggers() const { return m_activatedTriggers; }
    bool IsTriggerActivated(int nIndex, bool bRemove);
    int GetHandle() const { return m_handle; }
    void SetHandle(int nHandle) { m_handle = nHandle; }
    void SetDelayTime(float fDelayTime) { m_delay = fDelayTime; }
    EffectHelper* GetEffectHelperByName(const std::string& sName) const;
    EffectHelper* GetEffectHelperByIndex(int nIndex) const;
    void SetFromToPos(Vector3 from, Vector3 to);
    void SetFromPos(Vector3 from);
    void SetToPos(Vector3 to);
    // Hides the marker objects (they are visible only while authoring).
    void HideTestNodes();
    const std::string& GetName() const { return Component::GetName(); }
    bool IsImmediate() const { return m_delay <= 0; }
    static void Unload(MovEffect* effect);

    GameObject* GetStartMarker() const { return m_startPos.Get(); }
    GameObject* GetEndMarker() const { return m_endPos.Get(); }
    GameObject* GetLookMarker() const { return m_lookPos.Get(); }

    // Parts' reports.
    void RecordTrigger(int id);
    void StartPart(const std::string& name, const EffectHelper* markersFrom);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::vector<Handle<EffectHelper>> m_parts;
    std::vector<int> m_activatedTriggers;
    Handle<GameObject> m_startPos;
    Handle<GameObject> m_endPos;
    Handle<GameObject> m_lookPos;
    int m_handle { -1 };
    float m_delay { 0 };
    bool m_playing { false };
    bool m_paused { false };
    bool m_finished { true };
};
