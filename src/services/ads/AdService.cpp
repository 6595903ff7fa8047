/*
 * Picks the installed service, or a static fallback built on first use.
 */
#include "services/ads/AdService.h"

#include "services/ads/NullAdService.h"

namespace services {

AdService& AdService::Get() {
    static NullAdService none;
    return instance_ ? *instance_ : none;
}

}  // namespace services
