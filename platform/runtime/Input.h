#pragma once
#include <string>

#include "platform/runtime/Vector.h"

enum class Key { Left, Right, Up, Down, Space, Return, Escape, Backspace, Delete, Home, End, Tab, Count };

// The primary pointer, the back key and a few keys, as of this frame. Positions are screen pixels
// with the origin at the lower-left. The frame loop feeds it from SDL events or from a test script.
class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && s_pressedThisFrame; }
    static bool GetMouseButton(int button = 0) { return button == 0 && s_held; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && s_releasedThisFrame; }
    static Vector2 MousePosition() { return s_position; }
    // The Android back key; Escape on a desktop.
    static bool GetBackKeyDown() { return GetKeyDown(Key::Escape); }
    static bool GetKeyDown(Key key) { return s_keyDown[static_cast<int>(key)]; }
    static bool GetKey(Key key) { return s_keyHeld[static_cast<int>(key)]; }
    // Text typed this frame (UTF-8), for input fields.
    static const std::string& TextInput() { return s_text; }

    // Frame loop: clears this frame's edges.
    static void BeginFrame();
    static void FeedPointerDown(Vector2 position);
    static void FeedPointerMove(Vector2 position);
    static void FeedPointerUp(Vector2 position);
    static void FeedKeyDown(Key key);
    static void FeedKeyUp(Key key);
    static void FeedText(const std::string& utf8);
    static void Reset();

private:
    static inline Vector2 s_position {};
    static inline bool s_held { false };
    static inline bool s_pressedThisFrame { false };
    static inline bool s_releasedThisFrame { false };
    static inline bool s_keyDown[static_cast<int>(Key::Count)] {};
    static inline bool s_keyHeld[static_cast<int>(Key::Count)] {};
    static inline std::string s_text;
};
