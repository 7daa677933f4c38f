/*
 * Declares the popup classes by name, enough for code that holds pointers or references to them
 * without their full definitions.
 */
#pragma once

class PopupLinks;
class UITextPopupMenu;
class UIWzMessageBox;
class UIWzRateMenu;
class UIWzRatePopup;
class WzTextPopup;
class WzTextPopupHandler;
