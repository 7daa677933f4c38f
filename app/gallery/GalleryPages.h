#pragma once
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "ui/UIPage.h"

// The gallery's three pages. Their buttons only say what they would do, except that the popup's
// buttons close it and the HUD's pause button opens it again, so the modal blocking can be tried.
class GalleryHomePage final : public UIPage { };

class GalleryHudPage final : public UIPage {
public:
    void OnButtonClicked(Button& button) override;
};

class GalleryPopupPage final : public UIPage {
public:
    void OnButtonClicked(Button& button) override;
};
