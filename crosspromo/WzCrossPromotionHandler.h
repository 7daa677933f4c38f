#pragma once
#include "framework/Singleton.h"

// The cross-promotion singleton. The catalogue download and its views come with their own issue;
// for now the game has no other titles to show.
class WzCrossPromotionHandler : public Singleton<WzCrossPromotionHandler> {
public:
    bool HasCatalogue() const { return false; }
};
