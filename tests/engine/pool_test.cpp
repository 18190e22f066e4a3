// The object pool: building clones from recipes, reuse after recycling, and clones that
// someone else destroys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

// Records where its object was when it woke and each time it was switched on.
struct Marker : Component {
    // Both pointers lead to locals of the test, so the records stay readable apart from the
    // component and add up over several clones.
    std::vector<Vec3>* seen;
    int* awakes;
    Marker(std::vector<Vec3>* s, int* a) : seen(s), awakes(a) {}
    void Awake() override { ++*awakes; }
    void OnEnable() override { seen->push_back(transform()->position()); }
};

}  // namespace

TEST(Pool, BuildsAnActiveCloneAtThePlaceUnderTheParent) {
    Scene scene;
    std::vector<Vec3> seen;
    int awakes = 0;
    // The recipe receives the new object and fills it in: a component, a child made through the
    // captured scene, and a scale. Spawn supplies the place and the parent.
    Template brick{"Brick", [&](GameObject* go) {
                       go->AddComponent<Marker>(&seen, &awakes);
                       scene.CreateObject("Label", go);
                       go->transform()->SetLocalScale(0.5f);
                   }};
    GameObject* board = scene.CreateObject("Board");
    // Moves the parent off the origin so that world and local positions differ: a world height of
    // 3 under a board at 1 is a local height of 2.
    board->transform()->SetPosition({0, 1, 0});

    GameObject* a = Pool::Spawn(brick, {2, 3, 0}, board->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->name(), "Brick");
    EXPECT_EQ(a->parent(), board);
    EXPECT_EQ(a->transform()->position(), (Vec3{2, 3, 0}));
    EXPECT_EQ(a->transform()->localPosition(), (Vec3{2, 2, 0}));
    EXPECT_EQ(a->transform()->localScale().x, 0.5f);
    ASSERT_NE(a->Find("Label"), nullptr);
    EXPECT_TRUE(a->Find("Label")->activeInHierarchy());
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(seen, (std::vector<Vec3>{{2, 3, 0}})) << "components wake already in place";
    EXPECT_TRUE(Pool::Owns(a));

    GameObject* root = Pool::Spawn(brick, {-1, 0, 0});
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_NE(root, a);
}

TEST(Pool, ReusesARecycledCloneOfTheSameTemplateOnly) {
    Scene scene;
    std::vector<Vec3> seen;
    int awakes = 0;
    Template ball{"Ball", [&](GameObject* go) { go->AddComponent<Marker>(&seen, &awakes); }};
    // A template without a recipe yields a bare object carrying the template's name.
    Template star{"Star", nullptr};
    GameObject* holder = scene.CreateObject("Holder");
    // With the holder at x = 10, a position wrongly taken as local would put the reused clone at x
    // = 14 instead of 4.
    holder->transform()->SetPosition({10, 0, 0});

    GameObject* first = Pool::Spawn(ball, {1, 1, 0});
    first->transform()->SetLocalScale(0.2f);
    Pool::Recycle(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(Pool::FreeCount("Ball"), 1);
    Pool::Recycle(first);  // twice is still one free clone
    EXPECT_EQ(Pool::FreeCount("Ball"), 1);

    GameObject* other = Pool::Spawn(star, {0, 0, 0});
    EXPECT_NE(other, first) << "a different template gets a new object";
    EXPECT_EQ(other->name(), "Star");

    GameObject* again = Pool::Spawn(ball, {4, 5, 0}, holder->transform());
    EXPECT_EQ(again, first) << "the same object comes back";
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->parent(), holder);
    EXPECT_EQ(again->transform()->position(), (Vec3{4, 5, 0}));
    EXPECT_EQ(again->transform()->localScale().x, 0.2f) << "its own local scale is kept";
    EXPECT_EQ(awakes, 1) << "a reused clone is not built again";
    // OnEnable runs again on reuse and already sees the new place, so the clone must be moved
    // before it is switched on.
    EXPECT_EQ(seen, (std::vector<Vec3>{{1, 1, 0}, {4, 5, 0}}));
    EXPECT_EQ(Pool::FreeCount("Ball"), 0);

    // Every Spawn without a free clone builds one.
    GameObject* second = Pool::Spawn(ball, {0, 0, 0});
    EXPECT_NE(second, first);
    // The clone in use cannot be handed out twice, so the recipe runs again and its new component
    // wakes, making two.
    EXPECT_EQ(awakes, 2);
}

// The free count has to follow what happens to clones outside Spawn and Recycle: one is destroyed
// along with its parent, the other is switched on directly. Handing out either one afterwards
// would give a dead object or one already in use.
TEST(Pool, ForgetsClonesThatLeaveItsCare) {
    Scene scene;
    Template piece{"Piece", nullptr};
    GameObject* board = scene.CreateObject("Board");
    GameObject* a = Pool::Spawn(piece, {}, board->transform());
    GameObject* b = Pool::Spawn(piece, {});
    Pool::Recycle(a);
    Pool::Recycle(b);
    EXPECT_EQ(Pool::FreeCount("Piece"), 2);

    scene.Destroy(board);  // takes the recycled clone a with it
    // A frame runs between the destruction and the count. From here on the pointer a must not be
    // used.
    scene.Frame(0.1f);
    EXPECT_EQ(Pool::FreeCount("Piece"), 1);
    b->SetActive(true);  // switched on again by hand: in use, not free
    EXPECT_EQ(Pool::FreeCount("Piece"), 0);
    GameObject* c = Pool::Spawn(piece, {});
    // b is active again though it was not spawned, so Spawn has to build a new object and leave b
    // as it is.
    EXPECT_NE(c, b);
    EXPECT_TRUE(b->activeSelf());

    // Recycling something the pool did not make just switches it off.
    GameObject* loose = scene.CreateObject("Loose");
    Pool::Recycle(loose);
    EXPECT_FALSE(loose->activeSelf());
    EXPECT_FALSE(Pool::Owns(loose));
    EXPECT_EQ(Pool::FreeCount("Loose"), 0);
    // Recycling null is accepted and does nothing that would end the test.
    Pool::Recycle(nullptr);
}
