/*
 * Passes store work on only while a store is current, checking afresh each time.
 */
#include "engine/store/store_system.h"

#include "engine/store/store.h"

namespace eng {

StoreSystem::~StoreSystem() {
    if (Store* store = Store::Current()) store->Flush();
}

void StoreSystem::EndFrame() {
    if (Store* store = Store::Current()) store->CommitInBackground();
}

}  // namespace eng
