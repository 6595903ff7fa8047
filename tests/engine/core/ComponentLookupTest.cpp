// Component lookups remember their answers: every change of an object's component list must
// show at once, for exact types, base types and side casts alike.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using engine::Component;
using engine::ComponentCast;
using engine::GameObject;

namespace {
class Listener {  // a side interface, as the UI's pointer handlers are
public:
    virtual ~Listener() = default;
    int heard = 0;
};
class Base : public Component {};
class Derived : public Base, public Listener {};
class Other : public Component {};
}  // namespace

TEST(ComponentLookup, AnswersFollowEveryChangeOfTheList) {
    engine::Runtime rt;
    GameObject* o = GameObject::Create("o");
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);  // a remembered miss...
    auto* d = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), d);  // ...is forgotten when a component joins
    EXPECT_EQ(o->GetComponent<Derived>(), d);
    EXPECT_EQ(o->GetComponent<Other>(), nullptr);
    auto* other = o->AddComponent<Other>();
    EXPECT_EQ(o->GetComponent<Other>(), other);
    EXPECT_EQ(o->GetComponent<Component>(), d);  // the first one
    const uint32_t version = o->componentsVersion();
    GameObject::Destroy(d);
    EXPECT_NE(o->componentsVersion(), version);
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);  // marked: skipped at once
    EXPECT_EQ(o->GetComponent<Component>(), other);
    rt.Frame(0.02f);  // gone
    EXPECT_EQ(o->GetComponent<Derived>(), nullptr);
    auto* again = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), again);
    EXPECT_EQ(o->GetComponents<Component>().size(), 2u);
}

TEST(ComponentLookup, CastByDynamicTypeIncludingSideCasts) {
    engine::Runtime rt;
    GameObject* o = GameObject::Create("o");
    auto* d = o->AddComponent<Derived>();
    auto* other = o->AddComponent<Other>();
    for (int i = 0; i < 2; ++i) {  // the first time asks dynamic_cast, the second the table
        Component* cd = d;
        Component* co = other;
        EXPECT_EQ(ComponentCast<Listener>(cd), static_cast<Listener*>(d));
        EXPECT_EQ(ComponentCast<Listener>(co), nullptr);
        EXPECT_EQ(ComponentCast<Base>(cd), static_cast<Base*>(d));
        EXPECT_EQ(ComponentCast<Derived>(co), nullptr);
        EXPECT_EQ(ComponentCast<Component>(co), co);
        EXPECT_EQ(ComponentCast<Other>(static_cast<Component*>(nullptr)), nullptr);
    }
    ComponentCast<Listener>(static_cast<Component*>(d))->heard = 3;
    EXPECT_EQ(d->heard, 3);
}
