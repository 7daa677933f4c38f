#pragma once
#include <functional>
#include <memory>
#include <vector>

// The listeners of a control's event. Listeners may add or remove listeners while it is being
// invoked: removed ones stay alive until their call returns, added ones wait for the next event.
// Invoking allocates nothing.
template<typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { m_listeners.push_back(std::make_shared<Listener>(std::move(listener))); }
    void RemoveAllListeners() { m_listeners.clear(); }
    int GetListenerCount() const { return int(m_listeners.size()); }

    void Invoke(Args... args)
    {
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count && i < m_listeners.size(); ++i) {
            std::shared_ptr<Listener> keep = m_listeners[i];
            (*keep)(args...);
        }
    }

private:
    std::vector<std::shared_ptr<Listener>> m_listeners;
};

using ClickEvent = UiEvent<>;
