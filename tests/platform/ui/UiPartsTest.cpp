/*
 * Compares the UiParts lookups with dynamic_cast on one object that carries nine components. Every
 * component is put to all six lookups, so both the matching pointer and the null for a wrong type
 * are checked. The kind reported by UiParts::Of is then checked for two of the components.
 */
#include "tests/platform/ui/UiFixture.h"

#include <typeinfo>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectClip.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiParts.h"

namespace {

class NotUi final : public Component { };

class UiPartsTest : public UiFixture { };

} // namespace

// The lookup by type answers what a dynamic_cast answers, for every UI part and for a component
// that is none, asked in any order and again.
TEST_F(UiPartsTest, AnswersAsADynamicCastDoes)
{
    GameObject* o = GameObject::Create("Node");
    // Order matters: the checks after the loop pick index 0, the NotUi, and index 5, the UiImage.
    Component* components[] = { o->AddComponent<NotUi>(), o->AddComponent<RectTransform>(), o->AddComponent<Canvas>(),
                                o->AddComponent<CanvasGroup>(), o->AddComponent<RectClip>(), o->AddComponent<UiImage>(),
                                o->AddComponent<RichText>(), o->AddComponent<RawImage>(), o->AddComponent<GridLayoutGroup>() };
    // The second round repeats the same questions after every type has been seen, so an answer
    // that changes once a type is known would fail.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : components) {
            // typeid on the dereferenced pointer names the concrete class, so a failure tells
            // which component was asked.
            const char* type = typeid(*c).name();
            EXPECT_EQ(UiParts::AsCanvas(*c), dynamic_cast<Canvas*>(c)) << type;
            EXPECT_EQ(UiParts::AsCanvasGroup(*c), dynamic_cast<CanvasGroup*>(c)) << type;
            EXPECT_EQ(UiParts::AsRectClip(*c), dynamic_cast<RectClip*>(c)) << type;
            EXPECT_EQ(UiParts::AsGraphic(*c), dynamic_cast<Graphic*>(c)) << type;
            EXPECT_EQ(UiParts::AsGridLayout(*c), dynamic_cast<GridLayoutGroup*>(c)) << type;
            EXPECT_EQ(UiParts::AsRectTransform(*c), dynamic_cast<RectTransform*>(c)) << type;
        }
    }
    EXPECT_EQ(UiParts::Of(*components[0]), UiParts::NONE);
    EXPECT_EQ(UiParts::Of(*components[5]), UiParts::GRAPHIC);
    GameObject::DestroyImmediate(o);
}
