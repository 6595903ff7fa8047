// The measurements of one bus's body, worked out from its catalogue entry: where the roof,
// the window bands, the windscreen, the doors and the wheel arches are. The body builder, the
// spoilers, the doors, the seats and the cab all place themselves from this one record, so a
// longer bus or a coach moves every part together.
#pragma once

#include <cstddef>
#include <vector>

namespace content {

struct BusEntry;

// A span along the bus (z, metres from the centre, forward positive).
struct Span {
    float from = 0, to = 0;  // from < to
    float mid() const { return (from + to) / 2; }
    float length() const { return to - from; }
};

// A band of height (y, metres above the road).
struct Band {
    float bottom = 0, top = 0;
};

struct BusShape {
    float length = 12, width = 2.5f;
    float front = 6, rear = -6;  // z of the nose and the tail at bumper height
    bool coach = false, doubleDeck = false;

    float roof = 3.25f;       // top of the roof
    float roofRadius = 0.3f;  // rounding of the roof's edges, sides and ends alike
    float corner = 0.3f;      // rounding of the four upright corners, seen from above
    float skirt = 0.32f;      // bottom of the body panels
    float floor = 1.0f;       // the saloon floor
    // The windscreen leans back by `rake` between its bottom and the roof's rounding.
    float rake = 0.1f;
    float screenBottom = 1.15f;
    Band stripe;                     // the livery band in the second colour
    std::vector<Band> windowBands;   // side glazing, one per deck, bottom up
    std::vector<Band> frontGlass;    // openings in the nose: windscreen (first), upper deck
    std::vector<Band> rearGlass;     // openings in the tail
    float archRadius = 0.62f, archCentre = 0.5f;  // wheel arches round each axle
    float frontAxle = 3.8f, rearAxle = -2.6f;
    float doorWidth = 1.1f, doorTop = 2.8f;
    std::vector<float> doors;  // door centres along the right-hand side, front door first
    Span stairs;               // the double-decker's stair window on the left side (empty: none)
    bool roofLights = false;   // a row of glass along each side of the roof (a second window row)

    // z of the nose at height y: upright below the windscreen, leaning back up it, rounded
    // into the roof.
    float FrontAt(float y) const;
    float RearAt(float y) const;
    // Half the width at height y (narrower only in the roof's rounding).
    float HalfWidthAt(float y) const;
    // Height of the roof's outer surface over (x, z); the skirt where it is off the body.
    float RoofAt(float x, float z) const;
    float roofShoulder() const { return roof - roofRadius; }  // where the rounding begins
    // The width of door i (the front one narrower), and the doors' spans along the side.
    float DoorWidth(std::size_t i) const { return i == 0 ? doorWidth : 1.2f; }
    std::vector<Span> DoorSpans() const;
    // The glass openings along one side's window band, pillars between them.
    std::vector<Span> SideWindows(bool right, std::size_t band) const;
};

BusShape ShapeOf(const BusEntry& entry);

}  // namespace content
