#pragma once

class PopupLinks;
class RatePopupThresholds;
class UITextPopupMenu;
class UIWzMessageBox;
class UIWzRateMenu;
class UIWzRatePopup;
class WzTextPopup;
class WzTextPopupHandler;
