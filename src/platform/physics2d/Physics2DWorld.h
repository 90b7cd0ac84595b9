// Physics2DWorld: a scene's 2D overlap layer, a frame system that finds overlapping flat shapes
// each physics step and delivers the 2D trigger callbacks; no solver. Components reach it with
// Physics2D(GetWorld()). Depends on the core's World, Collider2D, Rigidbody2D and Shape2D.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/physics2d/LayerCollisionMatrix2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/physics2d/Shape2D.h"

namespace sky::platform {

class Collider2D;
class Entity;
class World;

// Who hears what, each step:
// - A pair reacts when one side is a trigger, one side has a Dynamic or Kinematic body, the two
//   colliders do not belong to the same body, and their layers may react.
// - Enter comes in the step the pair starts to overlap, Stay in every later step while it still
//   does, Exit in the step it stops. Each goes to the components (active and enabled) of the
//   collider's entity and of its body's entity, with the other collider; then the same for the
//   other side.
// - A collider that is switched off, deactivated or destroyed, or whose body is switched off or
//   stops being simulated, leaves: from then on its pairs report nothing, not even an Exit.
//   Back again, it starts afresh with an Enter.
// - A pair with no awake body on either side is left as it was and reports nothing.
// Destroying or deactivating anything inside a callback is safe; a collider taken out by an
// earlier callback of the step hears and causes nothing more in that step.
class Physics2DWorld final : public FrameSystem {
public:
    /* SETTINGS */
    // Seconds a body must hold still before it falls asleep. Usually 0.5.
    float timeToSleep = 0.5f;

    Physics2DWorld();

    /* LAYERS */
    // Stops (or, with false, lets again) colliders on these two layers react. All may by default.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that colliders on `layer` react with.
    [[nodiscard]] LayerMask GetLayerCollisionMask(int layer) const { return layers_.Row(layer); }

    /* STATE, as of the last physics step */
    [[nodiscard]] bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    // Pairs that overlapped and reacted in the last step.
    [[nodiscard]] std::size_t ContactCount() const { return contacts_.size(); }
    // Colliders switched on in this world now (whatever their bodies and entities are doing).
    [[nodiscard]] std::size_t ColliderCount() const;

    /* FRAME */
    void PhysicsStep(float seconds) override;

private:
    friend class Collider2D;

    // What the world knows of one collider, refreshed every step.
    struct Proxy {
        std::uint64_t serial = 0;
        Ref<Collider2D> collider;
        Ref<Rigidbody2D> body;
        Shape2D shape;
        int layer = 0;
        bool trigger = false;
        RigidbodyType2D bodyType = RigidbodyType2D::Static;
        // Placed at least once, so a change of shape can be told from a first appearance.
        bool placed = false;
        // Counts for this step: enabled, not being destroyed, its body (if any) simulated.
        bool inWorld = false;
        // Has a Dynamic or Kinematic body that is awake this step.
        bool awake = false;

        [[nodiscard]] bool HasMovingBody() const {
            return !body.GetId().IsNull() && bodyType != RigidbodyType2D::Static;
        }
    };

    // Two overlapping colliders, the one that joined first as `a`.
    struct Contact {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        // Carried over from the last step without a test: no body on either side is awake.
        bool resting = false;

        [[nodiscard]] bool operator<(const Contact& other) const {
            return first != other.first ? first < other.first : second < other.second;
        }
        [[nodiscard]] bool SamePair(const Contact& other) const {
            return first == other.first && second == other.second;
        }
    };

    enum class NoticeKind : std::uint8_t { Enter, Stay, Exit };
    struct Notice {
        NoticeKind kind;
        Contact contact;
    };

    // A collider has just been switched on.
    void Add(Collider2D& collider);

    /* STEP, in this order */
    void DropDeparted();
    void PlaceColliders();
    void UpdateSleep(float seconds);
    void FindTouchingPairs();
    void CompareWithLastStep();
    void DeliverNotices();

    [[nodiscard]] bool MayReact(const Proxy& a, const Proxy& b) const;
    [[nodiscard]] const Proxy* FindProxy(std::uint64_t serial) const;
    // Whether the collider is enabled, active, not being destroyed and its body is simulated.
    [[nodiscard]] static bool IsInWorld(const Collider2D& collider, const Rigidbody2D* body);
    // Still the registration `serial`, and still in the world.
    [[nodiscard]] static bool StillIn(const Collider2D& collider, std::uint64_t serial);
    static void DeliverSide(NoticeKind kind, Collider2D& self, Collider2D& other);
    static void DeliverTo(Entity& entity, NoticeKind kind, Collider2D& other);

    LayerCollisionMatrix2D layers_;
    std::uint64_t lastSerial_ = 0;
    std::uint64_t stepCount_ = 0;
    // In order of joining (serial), so a serial is found by binary search.
    std::vector<Proxy> proxies_;
    // Pairs that touched in the last step, sorted.
    std::vector<Contact> contacts_;

    // Scratch for one step, kept for their capacity.
    std::vector<std::uint32_t> sweepOrder_;
    std::vector<Contact> touching_;
    std::vector<Notice> notices_;
    std::vector<Ref<Rigidbody2D>> stepBodies_;
};

// The 2D world of this scene, made on first use.
[[nodiscard]] Physics2DWorld& Physics2D(World& world);

} // namespace sky::platform
