#include "crosspromo/WzCrossPromotionHandler.h"
