/*
 * Scales the turn by frame time, so its speed does not depend on the frame rate.
 */
#include "cash_sdk/panels/QoUISpin.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void QoUISpin::Update() { GetTransform().localEulerAngles.z -= rotateSpeed * Clock::DeltaTime(); }
