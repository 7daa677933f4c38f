#pragma once
#include <string>
#include <string_view>

#include "platform/runtime/Vector.h"
#include "platform/ui/Alignment.h"

class Button;
class GameObject;
class InputField;
class RichText;
class Scene;
class Transform;
class UiImage;

// Short-hands for building UI from code (scene builders, tests): each makes an object with a
// RectTransform and the named parts, stretched over its parent unless placed afterwards.
class UiFactory {
public:
    // A root canvas with a scaler for the 1080 × 1920 reference layout.
    static GameObject* CreateCanvas(std::string name, int sortingOrder, Transform* parent = nullptr);
    static GameObject* CreateCanvas(std::string name, int sortingOrder, Scene& scene);
    static GameObject* CreateEventSystem(Scene& scene);
    static GameObject* CreateRect(std::string name, Transform& parent);
    static UiImage* CreateImage(std::string name, Transform& parent, Color color);
    static UiImage* CreatePanel(std::string name, Transform& parent, Color color, float cornerRadius);
    static RichText* CreateText(std::string name, Transform& parent, std::string_view text, float fontSize, Color color,
                                Alignment alignment = Alignment::MiddleCenter);
    // A rounded button with a centred label child named "Text".
    static Button* CreateButton(std::string name, Transform& parent, std::string_view label, Color background,
                                Color labelColor = Color::White(), float fontSize = 48, float cornerRadius = 24);
    // A single-line field with children "Text" and "Placeholder".
    static InputField* CreateInputField(std::string name, Transform& parent, std::string_view placeholder, float fontSize = 44);
};
