#pragma once
#include "platform/runtime/Component.h"

// An item of a circular scroll list, as authored; nothing at run time.
class UICirScrollItem : public Component { };
