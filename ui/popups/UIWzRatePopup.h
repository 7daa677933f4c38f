#pragma once
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class GameObject;
class RichText;
class UiImage;

// The two-stage rating popup: after a few requests it asks whether the player likes the game, and
// after a few more it asks for a rating in the store. Each stage shows once per installation (the
// stored keys below). While it is enabled the game stands still (time scale 0), so it fades with
// unscaled frame time in the late phase.
//
// The template supplies the stage objects "DoYouLikeBar" and "RateBar", the icons "GameIcon" (in
// the first) and "GameIconRate" (in the second), the label "RateText", and the buttons
// "YesButton", "RateButton" and "ExitButton".
class UIWzRatePopup : public UIPage {
public:
    static constexpr const char* GAME_RATED_KEY = "WZ_GAME_RATED";
    static constexpr const char* DO_YOU_LIKE_KEY = "WZ_GAME_DO_YOU_LIKE";
    static constexpr const char* RATE_TEXT = "Do you like {0} ?";
    static constexpr const char* GAME_TITLE = "The Frandle 3D";

    static inline UIWzRatePopup* i { nullptr };
    // Requests counted in this process.
    static inline int RateCount { 0 };

    Handle<UiImage> m_gamIcon;
    Handle<UiImage> m_gamIconRate;
    Handle<RichText> m_rateText;
    bool m_likeShown { false };
    bool m_rateShown { false };
    Handle<GameObject> m_doYouLikeBar;
    Handle<GameObject> m_rateBar;

    // Opens the popup when its counters say so; false when there is no popup or it stays closed.
    static bool ShowRatePopup();
    void Enable(bool bEnable) override;
    // Never asks again, in this run or later ones.
    void SetRated();

    void SetUp(bool editor) override;
    void OnButtonClicked(Button& button) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override { }
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Close();
    void ShowStage(bool like);
};
