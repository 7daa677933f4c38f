#pragma once

class GameObject;
class Transform;

// Object trees of the popups as the UI root template needs them. Each page builder makes one
// direct child of the page manager's object (`uiRoot`): the page object with its canvas, canvas
// group, radius raycaster and page component, the "DarkPanel" that dims the pages below, a cream
// card and the labels and buttons by the names the pages answer to. Call them before the page
// manager wakes up (its object still inactive), as the manager registers its children then.
// Answers the page object.
GameObject* BuildMessageBoxPage(Transform& uiRoot);
GameObject* BuildTextPopupMenuPage(Transform& uiRoot);
GameObject* BuildRatePopupPage(Transform& uiRoot);
GameObject* BuildRateMenuPage(Transform& uiRoot);
// All four pages, in the order above.
void BuildPopupPages(Transform& uiRoot);

// The floating-text layer: its own canvas above every page, with a pool of `poolSize` texts and
// their handler. It is not a page, so it must not be a child of the page manager; with no parent
// it becomes a root object of the scene being built.
GameObject* BuildTextPopupLayer(Transform* parent, int poolSize = 8);
