#include "ads/WzNorakitHelper.h"

void WzNorakitHelper::Initialize()
{
    ++s_initializeCount;
    s_initialized = true;
}
