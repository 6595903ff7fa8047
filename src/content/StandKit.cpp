/*
 * Builds a stand's shelter from two meshes shared by all shelters, plus a sign whose texture and
 * material are made afresh for each one. SignTexture sizes its canvas to the name, and
 * BuildShelter turns that canvas's proportions into the sign's width in metres. Everything hangs
 * under one object moved to the kerb, so the offsets below are measured from the road's edge.
 */
#include "content/StandKit.h"

#include <algorithm>
#include <cctype>

#include "content/ShapeKit.h"
#include "content/SignLetters.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Font.h"

namespace content {

// The first test wins, so a route with a single stand shows the origin. Index 1 of 4 gives "Stop
// 2"; an index past the end gives the destination.
std::string StandName(const RouteData& route, size_t index) {
    if (index == 0) return route.from;
    if (index + 1 >= route.stands.size()) return route.to;
    return "Stop " + std::to_string(index + 1);
}

std::shared_ptr<engine::Texture> SignTexture(const std::string& text, int height) {
    engine::Font& font = engine::Font::Bold();
    const int size = std::max(8, height * 11 / 20);
    std::string caps = text;
    for (char& c : caps) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // At height 64 the size is 35 and the canvas starts 128 wide. A text of 150 needs 214, so it
    // doubles once to 256. Growth ends at 1024, and a longer text loses both ends.
    const float width = TextWidth(caps, size);
    // A power-of-two width: the rasteriser keeps one shader for every such texture.
    int w = height * 2;
    while (w < static_cast<int>(width) + height && w < 1024) w *= 2;
    auto tex = std::make_shared<engine::Texture>(w, height);
    auto& px = tex->pixels();
    const uint8_t blue[4] = {24, 64, 150, 255};
    for (size_t i = 0; i < px.size(); i += 4) std::copy(blue, blue + 4, px.begin() + static_cast<long>(i));
    // A white band along the top, as on the real signs' headers.
    for (int y = 0; y < height / 10; ++y)
        for (int x = 0; x < w; ++x) std::fill_n(px.begin() + (static_cast<long>(y) * w + x) * 4, 3, uint8_t{240});
    if (!font.ok()) return tex;
    const float pen = (static_cast<float>(w) - width) / 2;
    const uint8_t white[3] = {250, 250, 250};
    // The extra twentieth centres the name in the blue below the band: at height 64 the band takes
    // 6 rows and the text moves down 3.2.
    BlendText(*tex, caps, pen, CentredBaseline(static_cast<float>(height) / 2, size) + static_cast<float>(height) / 20,
              size, white);
    tex->MarkChanged();
    return tex;
}

namespace {
// Posts, roof, bench and the sign's pole, in local metres from the shelter's front edge
// (x = 0 at the kerb, the road at -x).
const std::shared_ptr<engine::Mesh>& ShelterFrame() {
    // Built on the first call and kept for the whole process; the pointer is never deleted, so no
    // mesh is destroyed at exit.
    static auto* mesh = [] {
        ModelBuilder b(2);  // frame, roof
        for (float x : {1.2f, 3.7f})
            for (float z : {-2.4f, 2.4f}) b.AddBox(0, {0.1f, 2.6f, 0.1f}, {x, 1.3f, z});
        b.AddBox(1, {3.f, 0.12f, 5.4f}, {2.45f, 2.68f, 0}, {0, 0, -4});
        b.AddBox(0, {0.45f, 0.06f, 3.f}, {3.35f, 0.5f, 0});  // the bench
        for (float z : {-1.3f, 1.3f}) b.AddBox(0, {0.06f, 0.5f, 0.06f}, {3.35f, 0.25f, z});
        b.AddBox(0, {0.09f, 3.2f, 0.09f}, {0.35f, 1.6f, -4.2f});  // the sign's pole
        return new std::shared_ptr<engine::Mesh>(b.Build());
    }();
    return *mesh;
}

const std::shared_ptr<engine::Mesh>& ShelterGlass() {
    static auto* mesh = [] {
        ModelBuilder b(1);
        b.AddBox(0, {0.04f, 2.f, 4.7f}, {3.72f, 1.4f, 0});
        // The end panes run from x = 1.35 to 3.65, just between the posts; the road side stays
        // open.
        for (float z : {-2.4f, 2.4f}) b.AddBox(0, {2.3f, 1.8f, 0.04f}, {2.5f, 1.4f, z});
        return new std::shared_ptr<engine::Mesh>(b.Build());
    }();
    return *mesh;
}
}  // namespace

GameObject* BuildShelter(Transform* stand, float kerb, const std::string& name, const TimeOfDay& tod) {
    GameObject* shelter = GameObject::Create("Shelter", stand);
    shelter->transform().SetLocalPosition({kerb, 0, 0});
    Transform* t = &shelter->transform();
    auto frame = SharedMaterial("ShelterFrame", {0.2f, 0.24f, 0.3f});
    auto roof = SharedMaterial("ShelterRoof", {0.15f, 0.35f, 0.65f});
    // The material order must follow the builder's slots: 0 frame, 1 roof.
    AddMesh(t, "ShelterFrame", ShelterFrame(), frame, {})
        ->GetComponent<engine::MeshRenderer>()
        ->SetSharedMaterials({frame, roof});
    AddMesh(t, "ShelterGlass", ShelterGlass(),
            SharedMaterial("Glass", {0.7f, 0.85f, 0.95f, 0.4f}, engine::Shading::Lit, true), {});
    if (tod.lampsLit())
        AddBox(t, "ShelterLight", {1.f, 0.05f, 3.f},
               SharedMaterial("LampLit", {1.f, 0.93f, 0.7f}, engine::Shading::Unlit), {2.5f, 2.56f, 0});

    // The sign faces the bus coming along the road; its back is plain.
    auto texture = SignTexture(name);
    const float aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    // A 256 by 64 texture gives 2.2 m; a 512 one would give 4.4, so it is held to 2.6 and its
    // letters are squeezed.
    const float h = 0.55f, w = std::min(h * aspect, 2.6f);
    auto paint = std::make_shared<engine::Material>("StandSign " + name, Color{1, 1, 1});
    paint->SetShading(tod.lampsLit() ? engine::Shading::Unlit : engine::Shading::Lit);
    paint->SetMainTexture(texture);
    // The near edge stays at x = 0.3 whatever the width, so a longer name grows away from the
    // road.
    GameObject* sign = AddMesh(t, "StandSign", Panel(w, h), paint, {0.35f + w / 2 - 0.05f, 2.9f, -4.26f});
    sign->AddComponent<StandSign>()->text = name;
    AddBox(&sign->transform(), "SignBack", {w, h, 0.04f}, frame, {0, 0, 0.03f});
    return shelter;
}

}  // namespace content
