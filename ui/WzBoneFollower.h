#pragma once
#include "framework/WzOnValidate.h"

// Authoring aid for attaching objects to bones; nothing at run time beyond its refresh flag.
class WzBoneFollower : public WzOnValidate { };
