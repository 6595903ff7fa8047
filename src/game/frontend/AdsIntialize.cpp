/*
 * Settles the consent value before Initialize runs, and does nothing without a service instance.
 */
#include "game/frontend/AdsIntialize.h"

#include "services/ads/AdService.h"

namespace game {

void AdsIntialize::StartAdvertising() {
    services::AdService* ads = services::AdService::Instance();
    if (!ads) return;
    if (!ads->HasConsent()) ads->SetConsent(true);
    ads->Initialize();
}

}  // namespace game
