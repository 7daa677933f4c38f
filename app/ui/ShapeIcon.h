#pragma once
// The shape icons moved down to ui/ with the one style; this name stays for the pages that include it.
#include "ui/ShapeIcon.h"
