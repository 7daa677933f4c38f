/*
 * Holds the pointer and key state for one frame. BeginFrame clears the edges and the text, so it
 * must run before the frame's events are fed; held states last until an up event or Reset.
 */
#include "platform/runtime/Input.h"

void Input::BeginFrame()
{
    s_pressedThisFrame = false;
    s_releasedThisFrame = false;
    for (bool& down : s_keyDown) {
        down = false;
    }
    s_text.clear();
}

void Input::FeedPointerDown(Vector2 position)
{
    s_position = position;
    s_held = true;
    s_pressedThisFrame = true;
}

void Input::FeedPointerMove(Vector2 position) { s_position = position; }

void Input::FeedPointerUp(Vector2 position)
{
    s_position = position;
    // An up without a down gives no release edge.
    if (s_held) {
        s_releasedThisFrame = true;
    }
    s_held = false;
}

void Input::FeedKeyDown(Key key)
{
    const int i = static_cast<int>(key);
    // A repeated down for a key still held is not a new press.
    if (!s_keyHeld[i]) {
        s_keyDown[i] = true;
    }
    s_keyHeld[i] = true;
}

void Input::FeedKeyUp(Key key) { s_keyHeld[static_cast<int>(key)] = false; }

void Input::FeedText(const std::string& utf8) { s_text += utf8; }

void Input::Reset()
{
    BeginFrame();
    s_held = false;
    for (bool& held : s_keyHeld) {
        held = false;
    }
    s_position = {};
}
