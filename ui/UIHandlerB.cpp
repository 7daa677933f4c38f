/*
 * Finds pages by their exact class and moves between them, enabling the page that is entered and
 * disabling the one that is left. Start fills the registry from the direct children when it is
 * empty, and the lookups by type depend on that list. GotoMenu by type pushes onto the navigation
 * stack and PopMenu steps back, while Show, Enable, HideAllMenus and GotoMenu by index leave the
 * stack as it is. Pages are held through handles, so each one is tested for null before use.
 */
#include "ui/UIHandlerB.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"

namespace {
Handle<UIHandlerB>& Instance()
{
    static Handle<UIHandlerB> instance;
    return instance;
}
} // namespace

UIHandlerB* UIHandlerB::I() { return Instance().Get(); }

void UIHandlerB::Awake()
{
    // A second instance removes its own object and leaves the registered one in place. It returns
    // before the registration below, which would otherwise replace the first manager.
    if (UIHandlerB* existing = I(); existing && existing != this) {
        GameObject::Destroy(&GetGameObject());
        return;
    }
    Instance() = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
}

void UIHandlerB::Start()
{
    if (m_menus.empty()) {
        for (const auto& child : GetGameObject().Children()) {
            // A destroyed child still takes a slot, as an empty handle, so the indexes given out
            // below match the child positions.
            m_menus.emplace_back(child->IsDestroyed() ? nullptr : child->GetComponent<UIPage>());
        }
    }
    for (size_t i = 0; i < m_menus.size(); ++i) {
        if (UIPage* page = m_menus[i].Get()) {
            page->SetIndex(int(i));
        }
    }
}

void UIHandlerB::OnDestroy()
{
    // A duplicate destroyed by Awake also ends here; the test keeps it from unregistering the
    // surviving manager.
    if (Instance().Get() == this) {
        Instance().Reset();
    }
}

UIPage* UIHandlerB::GetMenu(const std::type_info& type) const
{
    for (const Handle<UIPage>& h : m_menus) {
        // typeid of the dereferenced page gives its runtime class, so asking for a base class does
        // not find a derived page. The null test must come first, because typeid on a dereferenced
        // null pointer throws.
        if (UIPage* p = h.Get(); p && typeid(*p) == type) {
            return p;
        }
    }
    return nullptr;
}

GameObject* UIHandlerB::GetMenuObj(const std::type_info& type) const
{
    UIPage* page = GetMenu(type);
    return page ? &page->GetGameObject() : nullptr;
}

bool UIHandlerB::IsMenuShowing(const std::type_info& type) const
{
    // This tests the object's active flag, so a disabled page that is still fading out counts as
    // showing.
    UIPage* page = GetMenu(type);
    return page && page->GetGameObject().IsActiveSelf();
}

bool UIHandlerB::IsMenuEnabled(const std::type_info& type) const
{
    return std::any_of(m_activedMenus.begin(), m_activedMenus.end(), [&](const Handle<UIPage>& h) {
        const UIPage* p = h.Get();
        return p && typeid(*p) == type;
    });
}

bool UIHandlerB::IsCurrMenu(const std::type_info& type) const
{
    UIPage* current = GetCurrMenu();
    return current && typeid(*current) == type;
}

UIPage* UIHandlerB::GetCurrMenu() const { return m_menuStack.empty() ? nullptr : m_menuStack.back().Get(); }

void UIHandlerB::GotoMenu(const std::type_info& menuType, bool bReplaceStack, bool bReplaceLast)
{
    UIPage* page = GetMenu(menuType);
    if (!page) {
        return;
    }
    // Read before the stack is changed, so the page being left can still be disabled after its
    // entry is gone.
    UIPage* current = GetCurrMenu();
    if (bReplaceStack) {
        m_menuStack.clear();
    } else if (current && bReplaceLast) {
        // With the stack A, B and a move to C, this drops B and the result is A, C; without
        // bReplaceLast it is A, B, C.
        std::erase_if(m_menuStack, [current](const Handle<UIPage>& h) { return h.Get() == current; });
    }
    if (current) {
        current->Enable(false);
    }
    page->UpdateSortingOrder();
    // Switching the object off first means the steps below activate it afresh, so a page that was
    // already showing gets its OnEnable again and can refresh its contents.
    page->Show(false);
    page->Enable(true);
    page->Show(true);
    // A page stands in the stack once: moving to A from A, B, C gives B, C, A, and PopMenu then
    // returns to C.
    std::erase_if(m_menuStack, [page](const Handle<UIPage>& h) { return h.Get() == page; });
    m_menuStack.emplace_back(page);
}

void UIHandlerB::GotoMenu(int nIndex)
{
    HideAllMenus();
    if (m_menus.empty()) {
        return;
    }
    const int count = int(m_menus.size());
    // The double remainder wraps an index in either direction: with 5 pages, 7 gives 2, and -1
    // gives -1 + 5 = 4.
    if (UIPage* page = m_menus[size_t(((nIndex % count) + count) % count)].Get()) {
        page->Show(true);
        page->Enable(true);
    }
}

void UIHandlerB::PopMenu()
{
    if (m_menuStack.empty()) {
        return;
    }
    if (UIPage* top = m_menuStack.back().Get()) {
        top->Enable(false);
    }
    m_menuStack.pop_back();
    if (UIPage* next = GetCurrMenu()) {
        next->Enable(true);
    }
}

void UIHandlerB::HideAllMenus()
{
    for (const Handle<UIPage>& h : m_menus) {
        if (UIPage* page = h.Get()) {
            page->Show(false);
        }
    }
}

void UIHandlerB::Show(const std::type_info& type, bool bShow)
{
    if (UIPage* page = GetMenu(type)) {
        page->Show(bShow);
    }
}

void UIHandlerB::Enable(const std::type_info& type, bool bEnable)
{
    if (UIPage* page = GetMenu(type)) {
        page->Enable(bEnable);
    }
}

void UIHandlerB::UpdateSortingOrder(const std::type_info& type)
{
    if (UIPage* page = GetMenu(type)) {
        // The counter advances only when the page is found. The order is written directly, without
        // the fixed-order and m_dontChangeOrder tests of UIPage::UpdateSortingOrder.
        ++m_nSortingOrder;
        page->SetSortingOrder(m_nSortingOrder);
    }
}
