/*
 * Decides which pages are open, which one is current and which ones take touches. m_menus holds
 * the child pages by position, m_menuStack the visited pages with the current one last, and
 * m_activedMenus the enabled pages with the highest sorting order first. Navigation works on the
 * stack, while OnMenuEnable and OnMenuDisable keep the active list and the touch blocking in step.
 * Handles empty themselves when a page is destroyed, so CheckNull purges both of those lists
 * before they are used.
 */
#include "ui/UIHandler.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "services/WzMusicSave.h"

namespace {
// A static inside a function is created on first use, so other static objects can call this at
// start-up in any order.
Handle<UIHandler>& Instance()
{
    static Handle<UIHandler> instance;
    return instance;
}

std::function<void()>& ClickHook()
{
    static std::function<void()> hook;
    return hook;
}

void RemovePage(std::vector<Handle<UIPage>>& list, const UIPage* page)
{
    std::erase_if(list, [page](const Handle<UIPage>& h) { return h.Get() == page; });
}

bool Contains(const std::vector<Handle<UIPage>>& list, const UIPage* page)
{
    return std::any_of(list.begin(), list.end(), [page](const Handle<UIPage>& h) { return h.Get() == page; });
}
} // namespace

UIHandler* UIHandler::I() { return Instance().Get(); }

void UIHandler::SetClickSoundHook(std::function<void()> hook) { ClickHook() = std::move(hook); }

void UIHandler::ButtonClicked()
{
    UIHandler* handler = I();
    if (!handler) {
        return;
    }
    // A source on the handler takes precedence and obeys the sound setting here; the hook is
    // called only without a source, and without that check.
    if (AudioSource* audio = handler->m_audio.Get()) {
        if (WzMusicSave::SoundIsOn) {
            audio->Play();
        }
    } else if (ClickHook()) {
        ClickHook()();
    }
}

void UIHandler::Awake()
{
    // A second handler removes its own object and returns before it can replace the registered
    // one.
    if (UIHandler* existing = I(); existing && existing != this) {
        GameObject::Destroy(&GetGameObject());
        return;
    }
    Instance() = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
    m_audio = GetComponent<AudioSource>();
    m_menus.clear();
    int index = 0;
    for (const auto& child : GetGameObject().Children()) {
        UIPage* page = child->IsDestroyed() ? nullptr : child->GetComponent<UIPage>();
        if (!page) {
            Log::Error("UIHandler: child " + child->GetName() + " carries no page");
        } else {
            page->SetIndex(index);
        }
        // A child without a page still gets an empty slot, so a page's place in m_menus stays
        // equal to its child position and to the index it was given.
        m_menus.emplace_back(page);
        ++index;
    }
}

void UIHandler::Start() { Instance() = this; }

UIPage* UIHandler::GetMenu(const std::type_info& type) const
{
    for (const Handle<UIPage>& h : m_menus) {
        // The exact class must match: asking for a base class does not find a page derived from
        // it.
        if (UIPage* p = h.Get(); p && typeid(*p) == type) {
            return p;
        }
    }
    return nullptr;
}

GameObject* UIHandler::GetMenuObj(const std::type_info& type) const
{
    UIPage* page = GetMenu(type);
    return page ? &page->GetGameObject() : nullptr;
}

bool UIHandler::IsMenuShowing(const std::type_info& type) const
{
    UIPage* page = GetMenu(type);
    return page && page->GetGameObject().IsActiveSelf();
}

// Asks whether the page is in the active list, whereas IsMenuShowing asks whether its object is
// switched on.
bool UIHandler::IsMenuEnabled(const std::type_info& type) const
{
    return std::any_of(m_activedMenus.begin(), m_activedMenus.end(), [&](const Handle<UIPage>& h) {
        const UIPage* p = h.Get();
        return p && typeid(*p) == type;
    });
}

bool UIHandler::IsCurrMenu(const std::type_info& type) const
{
    UIPage* current = GetCurrMenu();
    return current && typeid(*current) == type;
}

UIPage* UIHandler::GetCurrMenu() const { return m_menuStack.empty() ? nullptr : m_menuStack.back().Get(); }

void UIHandler::EnterPage(UIPage& page)
{
    // Off and on again, so the page's when-enabled hooks run on every visit.
    page.UpdateSortingOrder();
    page.Show(false);
    page.Enable(true);
    page.Show(true);
    // Removing the page first keeps it on the stack only once. Entering A from the stack A, B, C
    // gives B, C, A.
    RemovePage(m_menuStack, &page);
    m_menuStack.emplace_back(&page);
}

// From the stack A, B, going to C gives A, B, C; with bReplaceLast it gives A, C, and with
// bReplaceStack, which wins over the other flag, just C. An unknown type changes nothing.
void UIHandler::GotoMenu(const std::type_info& menuType, bool bReplaceStack, bool bReplaceLast)
{
    UIPage* page = GetMenu(menuType);
    if (!page) {
        return;
    }
    CheckNull();
    // The current page is read before the stack changes, because it must still be disabled
    // afterwards.
    UIPage* current = GetCurrMenu();
    if (bReplaceStack) {
        m_menuStack.clear();
    } else if (current && bReplaceLast) {
        RemovePage(m_menuStack, current);
    }
    if (current) {
        current->Enable(false);
    }
    EnterPage(*page);
}

void UIHandler::GotoMenu(UIPage* gotoPage, bool bReplaceStack)
{
    CheckNull();
    if (UIPage* current = GetCurrMenu()) {
        current->Enable(false);
    }
    if (bReplaceStack) {
        m_menuStack.clear();
    }
    // Without a page to go to, the current one is still disabled and nothing opens in its place.
    if (gotoPage) {
        EnterPage(*gotoPage);
    }
}

void UIHandler::GotoMenu(int nIndex)
{
    CheckNull();
    HideAllMenus();
    if (m_menus.empty()) {
        return;
    }
    const int count = int(m_menus.size());
    // The index wraps both ways. The remainder of a negative number is negative in C++, so the
    // count is added once more: with 5 slots, -1 gives 4 and 7 gives 2. If that slot is empty, all
    // pages stay hidden.
    const int i = ((nIndex % count) + count) % count;
    if (UIPage* page = m_menus[size_t(i)].Get()) {
        page->Show(true);
        page->Enable(true);
    }
}

void UIHandler::PopMenu()
{
    if (m_menuStack.empty()) {
        return;
    }
    CheckNull();
    // Checked again, because CheckNull may have dropped the last entries.
    if (m_menuStack.empty()) {
        return;
    }
    UIPage* top = m_menuStack.back().Get();
    // The page leaves the stack before it is disabled, so code run by Enable already sees the page
    // below as current.
    m_menuStack.pop_back();
    if (top) {
        top->Enable(false);
    }
    // The page below is reopened with the same off and on steps as in EnterPage, but it keeps its
    // place on the stack.
    if (UIPage* next = GetCurrMenu()) {
        next->UpdateSortingOrder();
        next->Show(false);
        next->Enable(true);
        next->Show(true);
    }
}

void UIHandler::HideAllMenus()
{
    for (const Handle<UIPage>& h : m_menus) {
        if (UIPage* page = h.Get()) {
            page->Enable(false);
            page->Show(false);
        }
    }
    m_menuStack.clear();
}

void UIHandler::Show(const std::type_info& type, bool bShow)
{
    if (UIPage* page = GetMenu(type)) {
        page->Show(bShow);
    }
}

void UIHandler::Enable(const std::type_info& type, bool bEnable)
{
    if (UIPage* page = GetMenu(type)) {
        page->Enable(bEnable);
    }
}

void UIHandler::UpdateSortingOrder(const std::type_info& type)
{
    if (UIPage* page = GetMenu(type)) {
        // The counter goes up with each call, so the page lands above those raised this way before
        // it.
        ++m_nSortingOrder;
        page->SetSortingOrder(m_nSortingOrder);
    }
}

bool UIHandler::HaveModalNode() const
{
    return std::any_of(m_activedMenus.begin(), m_activedMenus.end(), [](const Handle<UIPage>& h) {
        UIPage* p = h.Get();
        return p && p->IsModalUI();
    });
}

// Goes from the top page down, so the list must be sorted. Pages take touches up to and including
// the first modal one, and those below it do not: with a plain page over a modal one over a third,
// only the third is shut off. Raycasters are also switched back on here, which frees the lower
// pages once a modal page has gone.
void UIHandler::WalkTouchBlocking()
{
    bool blocked = false;
    for (const Handle<UIPage>& h : m_activedMenus) {
        UIPage* page = h.Get();
        if (!page) {
            continue;
        }
        if (!blocked) {
            page->EnableRaycaster();
            blocked = page->IsModalUI();
        } else {
            page->DisableRaycaster();
        }
    }
}

void UIHandler::OnMenuEnable(UIPage* page)
{
    if (!page) {
        return;
    }
    CheckNull();
    // A page already listed is not added twice, but the sort still runs, since its order may have
    // changed.
    if (!Contains(m_activedMenus, page)) {
        m_activedMenus.emplace_back(page);
    }
    // Insertion sort, highest order first.
    for (size_t i = 1; i < m_activedMenus.size(); ++i) {
        // Only a strictly negative result swaps, so pages that compare equal keep their order.
        // CheckNull has removed the empty handles, so the comparison gets real pages.
        for (size_t j = i; j > 0 && UIPage::SortingOrderSort(m_activedMenus[j].Get(), m_activedMenus[j - 1].Get()) < 0; --j) {
            std::swap(m_activedMenus[j], m_activedMenus[j - 1]);
        }
    }
    m_lasMenu = m_activedMenus.front();
    WalkTouchBlocking();
}

void UIHandler::OnMenuDisable(UIPage* page)
{
    if (!page) {
        return;
    }
    CheckNull();
    // Taking one page out leaves the rest in order, so no new sort is needed before the walk.
    RemovePage(m_activedMenus, page);
    if (!m_activedMenus.empty()) {
        m_lasMenu = m_activedMenus.front();
    }
    WalkTouchBlocking();
}

void UIHandler::CheckNull()
{
    // Running backwards means an erase shifts only entries already checked. m_menus is left alone,
    // since removing its empty slots would change the indexes of the pages after them.
    for (size_t i = m_activedMenus.size(); i-- > 0;) {
        if (!m_activedMenus[i]) {
            m_activedMenus.erase(m_activedMenus.begin() + long(i));
        }
    }
    for (size_t i = m_menuStack.size(); i-- > 0;) {
        if (!m_menuStack[i]) {
            m_menuStack.erase(m_menuStack.begin() + long(i));
        }
    }
}
