#pragma once

class Transform;

// The promotion popup and the corner video banner, under the page manager's object.
void BuildCrossPromotionPages(Transform& handler);
