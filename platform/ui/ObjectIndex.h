#pragma once
#include <unordered_map>

class GameObject;

// Components of one kind by the object they sit on, kept by the components themselves (added at
// creation, removed at destruction), so per-event and per-frame walks up or down the hierarchy
// look objects up instead of testing every component's type.
template<typename T>
class ObjectIndex {
public:
    static void Add(const GameObject& object, T* component) { Map().emplace(&object, component); }
    static void Remove(const GameObject& object, T* component)
    {
        auto [begin, end] = Map().equal_range(&object);
        for (auto it = begin; it != end; ++it) {
            if (it->second == component) {
                Map().erase(it);
                return;
            }
        }
    }
    // Calls f(T&) for each component of this kind on `object`; f answers false to stop.
    template<typename F>
    static void ForEach(const GameObject& object, F&& f)
    {
        auto& map = Map();
        if (map.empty()) {
            return;
        }
        auto [begin, end] = map.equal_range(&object);
        for (auto it = begin; it != end; ++it) {
            if (!f(*it->second)) {
                return;
            }
        }
    }
    static bool Empty() { return Map().empty(); }

private:
    static std::unordered_multimap<const GameObject*, T*>& Map()
    {
        static std::unordered_multimap<const GameObject*, T*> map;
        return map;
    }
};
