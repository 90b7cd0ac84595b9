/*
 * Finds which 2D colliders overlap at each step and tells the components on both sides when a
 * trigger pair begins, goes on or ends. Colliders join through Add with a fresh serial; a step
 * places them, settles which bodies are awake, sweeps for overlapping pairs and merges the result
 * with the last step's list. The differences become notices, delivered last, so a callback that
 * changes the scene meets finished lists. Proxies and pairs are looked up by serial, and a serial
 * that no longer matches marks a registration that has ended.
 */
#include "platform/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/physics2d/Collider2D.h"

namespace sky::platform {

namespace {

// Room for a busy scene's worth of shapes and pairs before any buffer has to grow.
constexpr std::size_t ReservedColliders = 64;
constexpr std::size_t ReservedPairs = 128;

bool IsFinite(const Bounds2D& bounds) {
    return std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) && std::isfinite(bounds.max.x) &&
           std::isfinite(bounds.max.y);
}

} // namespace

// Makes the 2D world on first use, so the first collider switched on in a world brings it into
// being.
Physics2DWorld& Physics2D(World& world) {
    if (Physics2DWorld* existing = world.GetSystem<Physics2DWorld>()) {
        return *existing;
    }
    return world.AddSystem<Physics2DWorld>();
}

Physics2DWorld::Physics2DWorld() {
    proxies_.reserve(ReservedColliders);
    sweepOrder_.reserve(ReservedColliders);
    // Each body is listed once per step and only through one of its colliders, so there are never
    // more bodies than colliders.
    stepBodies_.reserve(ReservedColliders);
    contacts_.reserve(ReservedPairs);
    touching_.reserve(ReservedPairs);
    notices_.reserve(ReservedPairs);
}

/* LAYERS */

void Physics2DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    layers_.Set(layerA, layerB, !ignore);
}

// A layerA outside 0–31 reads as ignored, because Collide answers false for it.
bool Physics2DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !layers_.Collide(layerA, layerB);
}

/* STATE */

bool Physics2DWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    // Contacts store the lower serial first, so the key is built the same way and the order of the
    // arguments does not matter. A lower serial of 0 means that one of the two is out of the
    // world.
    Contact key;
    key.first = std::min(a.serial_, b.serial_);
    key.second = std::max(a.serial_, b.serial_);
    if (key.first == 0) {
        return false;
    }
    const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key);
    return it != contacts_.end() && it->SamePair(key);
}

// A collider switched off leaves its proxy behind until the next step drops it, so stale proxies
// are left out of the count here.
std::size_t Physics2DWorld::ColliderCount() const {
    return static_cast<std::size_t>(std::count_if(proxies_.begin(), proxies_.end(), [](const Proxy& proxy) {
        const Collider2D* collider = proxy.collider.Get();
        return collider != nullptr && collider->serial_ == proxy.serial;
    }));
}

void Physics2DWorld::Add(Collider2D& collider) {
    assert(collider.serial_ == 0 && "a collider joins once per switch-on");
    // Serials only rise and proxies are appended, which keeps proxies_ sorted by serial for
    // FindProxy. Counting up before use leaves 0 free to mean "not joined".
    collider.serial_ = ++lastSerial_;
    Proxy proxy;
    proxy.serial = collider.serial_;
    proxy.collider = collider;
    proxies_.push_back(proxy);
}

/* STEP */

void Physics2DWorld::PhysicsStep(float seconds) {
    // The order matters: dropping departed proxies first lets PlaceColliders dereference the rest,
    // sleep needs the movement found while placing, and the sweep needs the awake flags. The new
    // step number makes the visit marks on bodies out of date.
    ++stepCount_;
    DropDeparted();
    PlaceColliders();
    UpdateSleep(seconds);
    FindTouchingPairs();
    CompareWithLastStep();
    DeliverNotices();
}

void Physics2DWorld::DropDeparted() {
    // Gone, or switched off since (and perhaps on again, with a new registration of its own).
    std::erase_if(proxies_, [](const Proxy& proxy) {
        const Collider2D* collider = proxy.collider.Get();
        return collider == nullptr || collider->serial_ != proxy.serial;
    });
}

void Physics2DWorld::PlaceColliders() {
    stepBodies_.clear();
    for (Proxy& proxy : proxies_) {
        const Collider2D& collider = *proxy.collider;
        Rigidbody2D* body = collider.GetAttachedRigidbody();
        // Switching a body's `simulated` off leaves its colliders registered but out of this step;
        // their last recorded shape stays for comparison when they return.
        proxy.inWorld = IsInWorld(collider, body);
        proxy.awake = false;
        if (!proxy.inWorld) {
            continue;
        }
        const Shape2D shape = collider.WorldShape();
        const int layer = collider.GetEntity().GetLayer();
        const RigidbodyType2D bodyType = body ? body->bodyType : RigidbodyType2D::Static;
        // What a sleeping body must wake for: anything that could change what its colliders touch.
        const bool changed =
            proxy.placed &&
            (shape != proxy.shape || layer != proxy.layer || collider.isTrigger != proxy.trigger ||
             proxy.body != Ref<Rigidbody2D>(body) || bodyType != proxy.bodyType);
        proxy.shape = shape;
        proxy.layer = layer;
        proxy.trigger = collider.isTrigger;
        proxy.body = body;
        proxy.bodyType = bodyType;
        proxy.placed = true;
        if (body == nullptr) {
            continue;
        }
        // The first collider of a body met in this step resets its flag and lists it; the others
        // only add to the flag. With three colliders of which one moved, the body is listed once,
        // as moved.
        if (body->visitedStep_ != stepCount_) {
            body->visitedStep_ = stepCount_;
            body->movedThisStep_ = false;
            stepBodies_.emplace_back(body);
        }
        body->movedThisStep_ = body->movedThisStep_ || changed;
    }
}

void Physics2DWorld::UpdateSleep(float seconds) {
    for (const Ref<Rigidbody2D>& ref : stepBodies_) {
        Rigidbody2D& body = *ref;
        body.TrackStillness(body.movedThisStep_, seconds, timeToSleep);
    }
    // A second pass, since a body's sleep state is settled only after its stillness has been
    // tracked above. Colliders without a moving body keep awake false.
    for (Proxy& proxy : proxies_) {
        if (proxy.inWorld && proxy.HasMovingBody()) {
            proxy.awake = proxy.body->IsAwake();
        }
    }
}

void Physics2DWorld::FindTouchingPairs() {
    touching_.clear();

    // Sweep along x: only shapes whose x ranges meet can overlap. A shape placed at a non-number
    // (a broken transform) overlaps nothing, and would upset the sort.
    sweepOrder_.clear();
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        if (proxies_[i].inWorld && IsFinite(proxies_[i].shape.bounds)) {
            sweepOrder_.push_back(i);
        }
    }
    // Equal left edges fall back to the proxy index, which gives a fixed order.
    std::sort(sweepOrder_.begin(), sweepOrder_.end(), [this](std::uint32_t l, std::uint32_t r) {
        const float left = proxies_[l].shape.bounds.min.x;
        const float right = proxies_[r].shape.bounds.min.x;
        return left != right ? left < right : l < r;
    });
    for (std::size_t i = 0; i < sweepOrder_.size(); ++i) {
        const Proxy& a = proxies_[sweepOrder_[i]];
        for (std::size_t j = i + 1; j < sweepOrder_.size(); ++j) {
            const Proxy& b = proxies_[sweepOrder_[j]];
            // The list is sorted by left edge, so no later shape can reach `a` either. If `a`
            // spans 0 to 2 and `b` starts at 2, the search for `a` ends: ranges that only meet at
            // an edge do not overlap.
            if (b.shape.bounds.min.x >= a.shape.bounds.max.x) {
                break;
            }
            // Pairs without an awake body are carried over below, untested.
            if ((!a.awake && !b.awake) || !MayReact(a, b) || !Overlaps(a.shape, b.shape)) {
                continue;
            }
            // Lower serial first, with the collider references swapped to match: serials 7 and 3
            // are stored as first 3, second 7. The same pair thus has the same key in every step,
            // whichever shape lies further left.
            const bool aFirst = a.serial < b.serial;
            Contact contact;
            contact.first = aFirst ? a.serial : b.serial;
            contact.second = aFirst ? b.serial : a.serial;
            contact.a = aFirst ? a.collider : b.collider;
            contact.b = aFirst ? b.collider : a.collider;
            touching_.push_back(contact);
        }
    }

    // The sweep skipped exactly the pairs with neither side awake, so nothing added here can
    // double one it found. The resting mark keeps such a pair touching without a Stay notice.
    for (const Contact& contact : contacts_) {
        const Proxy* a = FindProxy(contact.first);
        const Proxy* b = FindProxy(contact.second);
        if (a && b && a->inWorld && b->inWorld && !a->awake && !b->awake) {
            Contact resting = contact;
            resting.resting = true;
            touching_.push_back(resting);
        }
    }
    // The sweep found pairs in x order and the resting ones came after; the merge with contacts_
    // and the binary search in IsTouching both need them sorted.
    std::sort(touching_.begin(), touching_.end());
}

// Walks two sorted lists side by side. If the last step had pairs P and Q and this one has Q and
// R, P gives an Exit, Q a Stay and R an Enter, provided P's colliders are still in the world and Q
// is not resting.
void Physics2DWorld::CompareWithLastStep() {
    notices_.clear();
    auto before = contacts_.cbegin();
    auto now = touching_.cbegin();
    while (before != contacts_.cend() || now != touching_.cend()) {
        if (now == touching_.cend() || (before != contacts_.cend() && *before < *now)) {
            // Apart now. A pair whose collider left the world ends without a word.
            const Proxy* a = FindProxy(before->first);
            const Proxy* b = FindProxy(before->second);
            if (a && b && a->inWorld && b->inWorld) {
                notices_.push_back({NoticeKind::Exit, *before});
            }
            ++before;
        } else if (before == contacts_.cend() || *now < *before) {
            notices_.push_back({NoticeKind::Enter, *now});
            ++now;
        } else {
            if (!now->resting) {
                notices_.push_back({NoticeKind::Stay, *now});
            }
            ++before;
            ++now;
        }
    }
    // Done before delivery, so IsTouching called from a callback answers for this step. The old
    // list's storage is reused by the next sweep.
    contacts_.swap(touching_);
}

void Physics2DWorld::DeliverNotices() {
    // Callbacks may switch colliders off, deactivate or destroy entities, or add colliders; none
    // of that touches the notices, and each notice checks again that its colliders still count.
    for (std::size_t i = 0; i < notices_.size(); ++i) {
        const Notice notice = notices_[i];
        const Contact& pair = notice.contact;
        // An Exit is delivered as long as both colliders exist, even if one has just been switched
        // off. Enter and Stay need both still in the world under the serials of the pair, and are
        // checked again before the second side hears.
        const auto stillCounts = [&](const Collider2D& a, const Collider2D& b) {
            return notice.kind == NoticeKind::Exit || (StillIn(a, pair.first) && StillIn(b, pair.second));
        };
        Collider2D* a = pair.a.Get();
        Collider2D* b = pair.b.Get();
        if (a == nullptr || b == nullptr || !stillCounts(*a, *b)) {
            continue;
        }
        DeliverSide(notice.kind, *a, *b);
        if (!stillCounts(*a, *b)) {
            continue;
        }
        DeliverSide(notice.kind, *b, *a);
    }
}

/* RULES */

bool Physics2DWorld::MayReact(const Proxy& a, const Proxy& b) const {
    // Colliders of one body never pair up; the null test keeps two colliders without a body from
    // counting as sharing one. Beyond that a pair needs a trigger on at least one side and a
    // moving body on at least one side.
    const bool sameBody = !a.body.GetId().IsNull() && a.body == b.body;
    return !sameBody && (a.trigger || b.trigger) && (a.HasMovingBody() || b.HasMovingBody()) &&
           layers_.Collide(a.layer, b.layer);
}

const Physics2DWorld::Proxy* Physics2DWorld::FindProxy(std::uint64_t serial) const {
    const auto it = std::lower_bound(proxies_.begin(), proxies_.end(), serial,
                                     [](const Proxy& proxy, std::uint64_t s) { return proxy.serial < s; });
    return it != proxies_.end() && it->serial == serial ? &*it : nullptr;
}

// A collider without a body depends only on itself and its entity; one with a body also leaves
// when that body is disabled or not simulated.
bool Physics2DWorld::IsInWorld(const Collider2D& collider, const Rigidbody2D* body) {
    return collider.serial_ != 0 && collider.IsActiveAndEnabled() &&
           !collider.GetEntity().IsDestroyRequested() &&
           (body == nullptr || (body->simulated && body->IsActiveAndEnabled()));
}

bool Physics2DWorld::StillIn(const Collider2D& collider, std::uint64_t serial) {
    // A collider switched off and on again by a callback has a new serial, so a notice made for
    // serial 5 is not delivered to the same collider rejoined as 9.
    return collider.serial_ == serial && IsInWorld(collider, collider.GetAttachedRigidbody());
}

/* DELIVERY */

void Physics2DWorld::DeliverSide(NoticeKind kind, Collider2D& self, Collider2D& other) {
    Entity& own = self.GetEntity();
    DeliverTo(own, kind, other);
    // Looked up after the first callbacks, which may have changed it. A body on the collider's own
    // entity is skipped, as its components have already been told.
    Rigidbody2D* body = self.GetAttachedRigidbody();
    if (body != nullptr && &body->GetEntity() != &own) {
        DeliverTo(body->GetEntity(), kind, other);
    }
}

void Physics2DWorld::DeliverTo(Entity& entity, NoticeKind kind, Collider2D& other) {
    // Indexed by the notice kind's value, so the order here must follow NoticeKind.
    static constexpr void (Component::*hooks[])(Collider2D&) = {
        &Component::OnTriggerEnter2D, &Component::OnTriggerStay2D, &Component::OnTriggerExit2D};
    const auto hook = hooks[static_cast<int>(kind)];
    // A callback may add components (the count is read afresh) or take the entity out.
    for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
        if (!entity.IsActiveInHierarchy() || entity.IsDestroyRequested()) {
            return;
        }
        Component& component = entity.GetComponentAt(i);
        // Asked just before each call, so a component disabled by an earlier callback hears
        // nothing.
        if (component.IsActiveAndEnabled()) {
            (component.*hook)(other);
        }
    }
}

} // namespace sky::platform
