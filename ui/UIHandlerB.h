#pragma once
#include <typeinfo>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

// A reduced page manager that a scene may place beside (or instead of) UIHandler. Pages still
// report their enabling to UIHandler and raise their order with UIHandler's counter; this one
// only navigates. It does not prune destroyed pages, plays no click sound and has no modal test.
class UIHandlerB : public Component {
public:
    std::vector<Handle<UIPage>> m_menus;
    std::vector<Handle<UIPage>> m_menuStack;
    Handle<UIPage> m_lasMenu;
    std::vector<Handle<UIPage>> m_activedMenus;
    // Shared by every instance.
    static inline int m_nSortingOrder { 0 };

    static UIHandlerB* I();
    static int GetSortingOrder() { return m_nSortingOrder; }
    static void SetSortingOrder(int order) { m_nSortingOrder = order; }

    UIPage* GetMenu(const std::type_info& type) const;
    template<typename T>
    T* GetMenu() const
    {
        UIPage* page = GetMenu(typeid(T));
        return page ? page->GetComponent<T>() : nullptr;
    }
    GameObject* GetMenuObj(const std::type_info& type) const;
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
    void GotoMenu(int nIndex);
    void PopMenu();
    // Hides every page; they stay enabled and the stack is kept.
    void HideAllMenus();
    void Show(const std::type_info& type, bool bShow);
    void Enable(const std::type_info& type, bool bEnable);
    void UpdateSortingOrder(const std::type_info& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
