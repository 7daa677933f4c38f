#pragma once

class ObjectTemplate;
class Transform;

// The UI root: the event system, the touch-radius handler and the page manager with every page of
// the game as its direct children. Built once by the first playable scene's loader and kept.
const ObjectTemplate& UiRootTemplate();

// Each page's object tree, under the page manager's object.
void BuildHomePage(Transform& handler);
void BuildHudPage(Transform& handler);
void BuildPausePage(Transform& handler);
void BuildLosePage(Transform& handler);
void BuildWinPage(Transform& handler);
void BuildTapToStartPage(Transform& handler);
void BuildContinuePopup(Transform& handler);
void BuildSignPage(Transform& handler);
