#pragma once
#include "cash_sdk/panels/QoCenterCanvas.h"

class Scene;
class Transform;
class QoUIImpl;

// The cash-out SDK's harness scene ("qo-demo"): the SDK's own panels registered as its UI, started
// from the development install record as the game starts it, with buttons that raise the two
// predefined events. A person can collect, fill in an account and an address, and redeem.
void BuildQoDemoScene(Scene& scene);

// The SDK's default panels under `parent` (a canvas), every part under its fixed name.
QoUIImpl* BuildQoPanels(Transform& parent, CenterCanvasType type);
