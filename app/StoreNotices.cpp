/*
 * Each update shows at most one store notice, taking it from the store only when the popup is free
 * to show it.
 */
#include "app/StoreNotices.h"

#include "platform/store/SettingsStore.h"
#include "ui/popups/UITextPopupMenu.h"

void StoreNotices::Update()
{
    UITextPopupMenu* notice = UITextPopupMenu::instance;
    if (!notice || notice->IsEnabled()) {
        return;
    }
    if (const auto next = SettingsStore::I().TakeNotice()) {
        notice->ShowText(*next == SettingsStore::Notice::CannotSave ? CANNOT_SAVE_TEXT : RESTORED_TEXT, "OK");
    }
}
