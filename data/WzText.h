#pragma once
#include "data/WzTextBase.h"

// A uniform handle on an object's text, whichever kind of text component it carries; no
// localisation. The message box writes its texts through it.
class WzText final : public WzTextBase {
};
