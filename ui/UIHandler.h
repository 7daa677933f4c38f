#pragma once
#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class AudioSource;

// The page manager: one instance, kept across scene loads, whose direct children are the pages.
// It keeps the registry of pages (looked up by their exact class), the navigation stack of pages
// reached with GotoMenu, and the enabled pages ordered by drawing order, from which it decides
// which pages take touches: the top-most modal page and everything above it.
class UIHandler : public Component {
public:
    std::vector<Handle<UIPage>> m_menus;
    std::vector<Handle<UIPage>> m_menuStack;
    int m_nSortingOrder { 0 };
    Handle<UIPage> m_lasMenu;
    std::vector<Handle<UIPage>> m_activedMenus;
    // The click sound, on the manager's own object, so no burst of game sounds can take its channel.
    Handle<AudioSource> m_audio;

    static UIHandler* I();

    int GetSortingOrder() const { return m_nSortingOrder; }
    void SetSortingOrder(int order) { m_nSortingOrder = order; }
    const std::vector<Handle<UIPage>>& GetActivedMenus() const { return m_activedMenus; }

    UIPage* GetMenu(const std::type_info& type) const;
    template<typename T>
    T* GetMenu() const
    {
        UIPage* page = GetMenu(typeid(T));
        return page ? page->GetComponent<T>() : nullptr;
    }
    GameObject* GetMenuObj(const std::type_info& type) const;
    // The first page of class T in the navigation stack, from the bottom.
    template<typename T>
    T* GetUIPage() const
    {
        for (const Handle<UIPage>& h : m_menuStack) {
            if (UIPage* p = h.Get(); p && typeid(*p) == typeid(T)) {
                return static_cast<T*>(p);
            }
        }
        return nullptr;
    }
    bool IsMenuShowing(const std::type_info& type) const;
    bool IsMenuNotShowing(const std::type_info& type) const { return !IsMenuShowing(type); }
    bool IsMenuEnabled(const std::type_info& type) const;
    bool IsCurrMenu(const std::type_info& type) const;
    UIPage* GetCurrMenu() const;

    void GotoMenu(const std::type_info& menuType, bool bReplaceStack = false, bool bReplaceLast = false);
    template<typename T>
    void GotoMenu(bool bReplaceStack = false, bool bReplaceLast = false)
    {
        GotoMenu(typeid(T), bReplaceStack, bReplaceLast);
    }
    void GotoMenu(UIPage* gotoPage, bool bReplaceStack);
    void GotoMenu(int nIndex);
    void PopMenu();
    void HideAllMenus();
    void ClearMenuStack() { m_menuStack.clear(); }
    void Show(const std::type_info& type, bool bShow);
    void Enable(const std::type_info& type, bool bEnable);
    void UpdateSortingOrder(const std::type_info& type);

    // The button click sound: the manager's own source while the sound switch is on; a manager
    // without a source runs the hook the app installs instead; nothing without a manager.
    static void ButtonClicked();
    static void SetClickSoundHook(std::function<void()> hook);

    bool HaveModalNode() const;
    void OnMenuEnable(UIPage* page);
    void OnMenuDisable(UIPage* page);
    // Drops destroyed pages from the active list and the stack, from the back.
    void CheckNull();

protected:
    void Awake() override;
    void Start() override;

private:
    void EnterPage(UIPage& page);
    void WalkTouchBlocking();
};
