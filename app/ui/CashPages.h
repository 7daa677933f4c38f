#pragma once

class GameObject;
class Transform;

// The cash pages' object trees, under the page manager's object: the reward popup (with its
// balance bar and icon flight), the redeem page and its three views, the level-reward page, the
// sign-in list. Buttons and holders carry the names the pages dispatch on.
void BuildCashPages(Transform& handler);
void BuildPPAddPage(Transform& handler);
void BuildRedeemPage(Transform& handler);
void BuildWinPPPage(Transform& handler);
void BuildDailyRewardListPage(Transform& handler);
// The seven rows of the sign-in cycle on a page's panel, handed to the page.
void BuildSignRows(Transform& panel, class UISign& page);
// A cash balance bar (hidden while the cash feature is off) at a page's top.
void BuildCashBar(Transform& parent, float y);
// The flying cash card on the board's canvas; answers the card object (hidden until armed).
GameObject* BuildFlyingCard(Transform& canvas, class FlyingPPCard& card);
