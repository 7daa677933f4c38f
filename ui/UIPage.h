#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/PreSet.h"
#include "platform/runtime/Handle.h"
#include "ui/MB.h"

class Button;
class Canvas;
class CanvasGroup;
class RadiusRaycaster;
class UIMovHelper;
class UiImage;

// One screen or popup under the page manager (UIHandler). A page is "showing" while its object is
// active and "enabled" while its canvas group blocks touches; the two are separate, and a disabled
// page keeps showing until its fade has run out. It fades itself with damped smoothing, raises its
// drawing order when enabled, and routes every button below it to OnButtonClicked.
//
// Screens derive from it, override Update (calling UIPage::Update first) and OnButtonClicked
// (calling UIPage::OnButtonClicked first), and compare the button's object name.
class UIPage : public PreSet {
public:
    static constexpr int FIXED_SORTING_ORDER = 32767;

    bool m_validate { false };
    Handle<CanvasGroup> m_canvasGroup;
    Handle<UiImage> m_darkBG;
    std::vector<Handle<UIMovHelper>> m_moveUIs;
    std::vector<Handle<Button>> m_buttons;
    Handle<Canvas> m_canvas;
    Handle<RadiusRaycaster> m_raycaster;
    bool m_dontUseRaycaster { false };
    bool m_dontChangeOrder { false };
    float m_fTransitionFactor { 0 };
    float m_fVelocity { 0 };
    float m_fSmoothDampTime { 0.15f };
    int m_index { -1 };
    float m_timer { 0 };

    float GetTransitionFactor() const { return m_fTransitionFactor; }
    void SetTransitionFactor(float factor) { m_fTransitionFactor = factor; }

    void SetUp(bool editor) override;
    // Editor aid: re-runs SetUp(true) once when m_validate is set.
    void OnValidate();
    void Show(bool bShow);
    virtual void Enable(bool bEnable);
    // The canvas group's blocks-touches flag (not the component's enabled flag).
    bool IsEnabled() const;
    bool IsShowing() const;
    virtual bool IsModalUI();
    virtual void OnButtonClicked(Button& button);
    virtual void OnMessageReceiver(MB mbSent, const std::string& id);
    virtual void OnBackButtonDown();

    void SetSortingOrder(int order);
    int GetSortingOrder() const;
    void UpdateSortingOrder();
    void EnableRaycaster();
    void DisableRaycaster();
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    void UpdateButtonOnClickedListenter(bool reset);

    // Highest sorting order first: -1 when m1 goes first, 1 when m2 does, 0 for equal orders.
    static int SortingOrderSort(const UIPage* m1, const UIPage* m2);
    static bool IsName(const Button& button, std::string_view name);

protected:
    void Awake() override;
    void Update() override;
};
