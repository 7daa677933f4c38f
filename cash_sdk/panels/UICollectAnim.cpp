/*
 * Throws copies of a template outward, lets them rest, then moves them to a target.
 * BoombToCollectCurrency creates a temporary parent and starts Animate, which moves the pieces
 * frame by frame, destroys the parent and then runs the callback. StopAni cuts this short and
 * removes the parent at once, without the callback. Both ways out clear m_running, which is what
 * lets the next burst begin.
 */
#include "cash_sdk/panels/UICollectAnim.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/Random.h"
#include "platform/ui/RectTransform.h"

void UICollectAnim::BoombToCollectCurrency(Vector3 from, Vector3 to, int count, AnimFinish animFinish)
{
    startPos = from;
    if (m_running) {
        return;
    }
    GameObject* parent = GameObject::Create("parentOfCurrency", &GetTransform());
    parent->AddComponent<RectTransform>();
    parent->GetTransform().SetPosition(startPos);
    parentOfCurrency = parent;
    m_running = true;
    ani = StartRoutine(Animate(to, count, std::move(animFinish)));
}

Routine UICollectAnim::Animate(Vector3 to, int count, AnimFinish animFinish)
{
    GameObject* parent = parentOfCurrency.Get();
    std::vector<Handle<GameObject>> pieces;
    std::vector<Vector3> velocity;
    // With a count of 0 or no valid template no pieces are made, yet the phases still take their
    // time and the callback still runs.
    for (int i = 0; i < count && parent && piece.IsValid(); ++i) {
        GameObject* copy = piece.Instantiate(&parent->GetTransform());
        copy->SetActive(true);
        copy->GetTransform().SetPosition(parent->GetTransform().GetPosition());
        pieces.emplace_back(copy);
        const Vector2 d = Random::InsideUnitCircle();
        // The speed covers the random offset in timeToBoom: with range 180 and 0.25 s, d.x = 0.5
        // gives 360 per second, about 90 in all.
        velocity.push_back({ d.x * range / timeToBoom, d.y * range / timeToBoom, 0 });
    }
    const auto move = [&](float dt) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (GameObject* p = pieces[i].Get()) {
                Vector3 pos = p->GetTransform().GetPosition();
                p->GetTransform().SetPosition({ pos.x + velocity[i].x * dt, pos.y + velocity[i].y * dt, pos.z });
            }
        }
    };
    for (float t = 0; t < timeToBoom; t += Clock::DeltaTime()) {
        move(Clock::DeltaTime());
        co_await WaitFrame {};
    }
    co_await WaitSeconds { timeToStop };
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (GameObject* p = pieces[i].Get()) {
            const Vector3 pos = p->GetTransform().GetPosition();
            // Aims from where the piece came to rest, so near and far pieces arrive together: 90
            // units in 0.45 s means 200 per second.
            velocity[i] = { (to.x - pos.x) / timeToCollect, (to.y - pos.y) / timeToCollect, 0 };
        }
    }
    for (float t = 0; t < timeToCollect; t += Clock::DeltaTime()) {
        move(Clock::DeltaTime());
        co_await WaitFrame {};
    }
    if (GameObject* p = parentOfCurrency.Get()) {
        GameObject::Destroy(p);
    }
    parentOfCurrency.Reset();
    // Cleared before the callback, so that a burst requested from inside it is not dropped.
    m_running = false;
    if (animFinish) {
        animFinish();
    }
}

void UICollectAnim::StopAni()
{
    if (!m_running) {
        return;
    }
    StopAllRoutines();
    m_running = false;
    if (GameObject* p = parentOfCurrency.Get()) {
        GameObject::DestroyImmediate(p);
    }
    parentOfCurrency.Reset();
}
