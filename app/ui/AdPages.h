#pragma once

class Transform;

// The countdown page before an interstitial, under the page manager's object.
void BuildShowingAdPage(Transform& handler);
// The banner's place at the bottom edge, under the UI root.
void BuildBannerSpace(Transform& root);
