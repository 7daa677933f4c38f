#pragma once
#include "platform/runtime/Component.h"

// Authoring data for skeletal animations; nothing at run time.
class SkelAnimInfos : public Component { };
