// Named material properties and the shared / own-copy rule of renderers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// Checks that material values set by name come back through the typed getters, that a clone shares
// no state with its source, and how a MeshRenderer moves from a shared material to its own copy.
// The renderer tests also cover the slot list and the static list of enabled renderers, which
// follows component and object state.
TEST(Material, NamedPropertiesFeedTheShaderValues) {
    Material m("Paint", Color(1, 0, 0));
    EXPECT_EQ(m.color(), Color(1, 0, 0));
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0));
    m.SetColor("_TintColor", Color(0.2f, 0.3f, 0.4f, 0.2f));
    EXPECT_EQ(m.tintColor(), Color(0.2f, 0.3f, 0.4f, 0.2f));
    m.SetFloat("_Glossiness", 0.9f);
    m.SetFloat("_Metallic", 0.4f);
    EXPECT_FLOAT_EQ(m.glossiness(), 0.9f);
    EXPECT_FLOAT_EQ(m.metallic(), 0.4f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Metallic"), 0.4f);
    // A name without a getter of its own is stored all the same, and HasProperty tells it from one
    // that was never set.
    m.SetFloat("_Custom", 3);
    EXPECT_TRUE(m.HasProperty("_Custom"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", -1), -1);
    EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
}

TEST(Material, CloneIsIndependent) {
    Material m("Glass", Color(1, 1, 1, 0.3f));
    m.SetRenderMode(RenderMode::Transparent);
    auto copy = m.Clone();
    EXPECT_EQ(copy->name(), "Glass (Instance)");
    EXPECT_TRUE(copy->isTransparent());
    copy->SetColor(Color(0, 0, 0));
    EXPECT_EQ(m.color(), Color(1, 1, 1, 0.3f));
}

TEST(MeshRenderer, MaterialGivesThisRendererItsOwnCopyOnce) {
    Runtime runtime;
    auto shared = std::make_shared<Material>("Body", Color(1, 1, 1));
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
    EXPECT_EQ(a->sharedMaterial(), shared.get());
    // The first call clones the shared material and puts the clone in this renderer's slot.
    // sharedMaterial() only reads the slot, so use it where no copy is wanted.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own);        // the same copy every time
    EXPECT_EQ(a->sharedMaterial(), own);  // the copy is now what this renderer draws with
    own->SetColor(Color(0, 0, 1));
    EXPECT_EQ(shared->color(), Color(1, 1, 1));
    EXPECT_EQ(b->sharedMaterial()->color(), Color(1, 1, 1));
    // Changing the shared material still repaints every renderer that shares it.
    shared->SetColor(Color(0, 1, 0));
    EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 1, 0));
    // The copy no longer follows the shared material, so it keeps its blue.
    EXPECT_EQ(own->color(), Color(0, 0, 1));
}

TEST(MeshRenderer, SlotsOutsideTheListGiveNull) {
    Runtime runtime;
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->sharedMaterial(3), nullptr);
    EXPECT_EQ(r->material(-1), nullptr);
    // Setting slot 2 grows the list to three and leaves slots 0 and 1 empty.
    r->SetSharedMaterial(std::make_shared<Material>("Window"), 2);
    EXPECT_EQ(r->materialCount(), 3);
    EXPECT_EQ(r->material(0), nullptr);  // an empty slot has nothing to copy
    ASSERT_NE(r->material(2), nullptr);
    // This is the second call for the slot, yet the suffix appears once: the copy is not copied
    // again.
    EXPECT_EQ(r->material(2)->name(), "Window (Instance)");
}

TEST(MeshRenderer, OnlyEnabledRenderersOnActiveObjectsAreListed) {
    Runtime runtime;
    // The list is static, so counts are compared with what it already held, not with zero.
    const size_t before = MeshRenderer::Enabled().size();
    auto* o = GameObject::Create("O");
    auto* r = o->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
    EXPECT_EQ(MeshRenderer::Enabled().size(), before + 1);
    r->SetEnabled(false);
    EXPECT_EQ(MeshRenderer::Enabled().size(), before);
    r->SetEnabled(true);
    o->SetActive(false);
    EXPECT_EQ(MeshRenderer::Enabled().size(), before);
    o->SetActive(true);
    // The object is active again here, so the destroy itself has to take the renderer off the
    // list.
    GameObject::Destroy(o);
    runtime.FlushDestroyed();
    EXPECT_EQ(MeshRenderer::Enabled().size(), before);
}

}  // namespace
