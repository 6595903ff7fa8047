/*
 * Holds one constant size and driving spec per vehicle kind in function statics, so the returned
 * reference stays valid for the whole run and can be shared by all vehicles of a kind.
 */
#include "game/traffic/TrafficVehicle.h"

namespace game {

const TrafficKindSpec& SpecOf(TrafficKind kind) {
    static const TrafficKindSpec car{4.4f, 1.8f, {13.9f, 1.4f, 2.5f, 1.4f, 2.0f}};
    static const TrafficKindSpec van{5.4f, 2.0f, {12.8f, 1.5f, 2.5f, 1.2f, 2.0f}};
    static const TrafficKindSpec truck{9.5f, 2.5f, {11.5f, 1.8f, 3.0f, 0.8f, 1.6f}};
    static const TrafficKindSpec bus{11.5f, 2.5f, {11.8f, 1.7f, 3.0f, 0.9f, 1.6f}};
    switch (kind) {
        case TrafficKind::Van:
            return van;
        case TrafficKind::Truck:
            return truck;
        case TrafficKind::Bus:
            return bus;
        case TrafficKind::Car:
            break;
    }
    // A value outside the enum also ends here and gets the car's spec.
    return car;
}

}  // namespace game
