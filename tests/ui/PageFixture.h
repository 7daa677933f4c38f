#pragma once
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/ui/UiFixture.h"
#include "ui/RadiusRaycastHandler.h"
#include "ui/RadiusRaycaster.h"
#include "ui/RadiusTouchUI.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"

// A page that remembers the names of the buttons that reached it.
class RecordingPage : public UIPage {
public:
    std::vector<std::string> clicks;
    void OnButtonClicked(Button& button) override
    {
        UIPage::OnButtonClicked(button);
        clicks.push_back(button.GetName());
    }
};
class PageA final : public RecordingPage { };
class PageB final : public RecordingPage { };
class PagePopup final : public RecordingPage { };

// Builds a page manager with pages the way the UI template does: the manager's object is the
// root canvas, each page a nested canvas with a canvas group and a radius raycaster.
class PageFixture : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        UiFactory::CreateEventSystem(SceneManager::CreationScene());
        GameObject::Create("RaycastHandler")->AddComponent<RadiusRaycastHandler>();
        UIHandler::SetClickSoundHook([this] { ++clickSounds; });
        root = UiFactory::CreateCanvas("UIHandler", 0);
        root->SetActive(false); // pages are added first; the manager wakes up with all of them
    }
    void TearDown() override
    {
        UIHandler::SetClickSoundHook({ });
        UiFixture::TearDown();
    }

    template<typename T>
    T* AddPage(const std::string& name, bool modal = false)
    {
        GameObject* o = GameObject::Create(name, &root->GetTransform());
        o->AddComponent<RectTransform>()->Stretch();
        o->AddComponent<Canvas>();
        o->AddComponent<CanvasGroup>();
        o->AddComponent<RadiusRaycaster>();
        if (modal) {
            UiImage* dark = UiFactory::CreateImage("DarkPanel", o->GetTransform(), Color { 0, 0, 0, 0.5f });
            dark->SetRaycastTarget(true);
        }
        return o->AddComponent<T>();
    }

    // A 100 x 100 button centred at `centre` (canvas units, origin lower-left).
    Button* AddButton(UIPage* page, const std::string& name, Vector2 centre, bool radius = true, Vector2 size = { 100, 100 })
    {
        Button* b = UiFactory::CreateButton(name, page->GetTransform(), name, Color::FromRgb(0x3366CC));
        auto* rt = b->GetComponent<RectTransform>();
        rt->SetAnchors({ 0, 0 }, { 0, 0 });
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        if (radius) {
            b->GetGameObject().AddComponent<RadiusTouchUI>();
        }
        return b;
    }

    UIHandler* Start()
    {
        root->AddComponent<UIHandler>();
        root->SetActive(true);
        Frames(1);
        return UIHandler::I();
    }

    bool RaycasterOn(UIPage* page) const { return page->m_raycaster && page->m_raycaster->IsEnabled(); }

    GameObject* root { nullptr };
    int clickSounds { 0 };
};
