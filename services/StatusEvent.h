#pragma once
#include <functional>
#include <utility>
#include <vector>

// An on/off notification with any number of listeners. A listener may unsubscribe (itself or
// another) while the event is being raised; it then misses nothing already under way.
class StatusEvent {
public:
    using Listener = std::function<void(bool)>;

    int Subscribe(Listener listener)
    {
        const int id = m_nextId++;
        m_listeners.push_back({ id, std::move(listener) });
        return id;
    }
    void Unsubscribe(int id) { std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; }); }
    void Clear() { m_listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    void Raise(bool isOn) const
    {
        const std::vector<Entry> listeners = m_listeners;
        for (const Entry& e : listeners) {
            e.listener(isOn);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_nextId { 1 };
};
