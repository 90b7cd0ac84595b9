// Bullet's blocks come from a pool of recycled ones: bodies and colliders that come and go, and
// objects moving between the broadphase's trees, ask Bullet's allocator again and again, but once
// the pool holds blocks of those sizes nothing more reaches the heap.
#include "platform/physics/BulletBlockPool.h"
#include "PhysicsFixture.h"

namespace sky::platform::testing {
namespace {

using BlockPool = PhysicsTest;

TEST_F(BlockPool, BodiesThatComeAndGoAskBulletForBlocksButTheHeapOnlyTheFirstTime) {
    Ground();
    const auto comeAndGo = [&] {
        RigidBody& body = Body<BoxCollider>("Box", {0.0f, 1.0f, 0.0f});
        auto& reach = body.GetEntity().AddComponent<SphereCollider>();
        reach.SetTrigger(true);
        StepPhysics(3);
        world.Destroy(body.GetEntity());
        StepPhysics(3);
    };
    comeAndGo();
    comeAndGo();

    const bullet::BulletAllocationCounts before = bullet::BulletAllocations();
    for (int i = 0; i < 20; ++i) {
        comeAndGo();
    }
    const bullet::BulletAllocationCounts after = bullet::BulletAllocations();
    EXPECT_GT(after.asked - before.asked, 20u) << "each body, its shapes and its proxies are Bullet's blocks";
    EXPECT_EQ(after.fromHeap, before.fromHeap);
}

} // namespace
} // namespace sky::platform::testing
