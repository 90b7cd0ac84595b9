/*
 * Keeps the lists of live canvases and world texts, and answers which button lies under a screen
 * point. A click asks for the screen size, sorts the root canvases into draw order, walks each
 * one's entities and clicks the last button that matches.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WorldText.h"

namespace sky::platform {

UiSystem::UiSystem(World& world) : world_(world) {
    drawOrder_.reserve(CanvasCapacity);
}

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* found = world.GetSystem<UiSystem>()) {
        return *found;
    }
    return world.AddSystem<UiSystem>(world);
}

UiSystem* UiSystem::Find(const World& world) {
    return world.GetSystem<UiSystem>();
}

glm::vec2 UiSystem::GetScreenSize() const {
    const Screen& screen = RenderSystem::Of(world_).GetScreen();
    return {static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())};
}

void UiSystem::CollectRootCanvases() {
    // The scratch list is shared by all walks, so a visitor must not start another walk from
    // inside its visit.
    drawOrder_.clear();
    canvases_.ForEach([this](Canvas& canvas) {
        if (canvas.IsRootCanvas()) {
            drawOrder_.push_back(&canvas);
        }
    });
    // Insertion sort: stable, in place, and the list is a handful long.
    for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
        Canvas* moving = drawOrder_[i];
        std::size_t j = i;
        // Strictly greater, so equal orders never pass each other: orders 2, 1, 1 become 1, 1, 2
        // with the two 1s still in joining order.
        for (; j > 0 && drawOrder_[j - 1]->sortingOrder > moving->sortingOrder; --j) {
            drawOrder_[j] = drawOrder_[j - 1];
        }
        drawOrder_[j] = moving;
    }
}

namespace {

// Depth first in child order, the order widgets are drawn in: a later hit is on top.
void FindLastHit(const Entity& entity, glm::vec2 point, glm::vec2 screenSize, Button*& hit) {
    // An inactive entity ends the search for its whole subtree.
    if (!entity.IsActiveInHierarchy()) {
        return;
    }
    if (Button* button = entity.GetComponent<Button>()) {
        // IsShown leaves opacity out, so it is tested separately; the rectangle comes last, once
        // the other conditions hold.
        if (button->interactable && IsShown(*button) && EffectiveOpacity(entity) > 0.0f &&
            ComputeScreenRect(entity, screenSize).Contains(point)) {
            hit = button;
        }
    }
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        FindLastHit(entity.GetChild(i), point, screenSize, hit);
    }
}

} // namespace

Button* UiSystem::FindButtonAt(glm::vec2 screenPoint) {
    const glm::vec2 screenSize = GetScreenSize();
    Button* hit = nullptr;
    // One hit variable runs through all canvases, so a button on a later canvas replaces one found
    // earlier.
    ForEachRootCanvas([&](Canvas& canvas) { FindLastHit(canvas.GetEntity(), screenPoint, screenSize, hit); });
    return hit;
}

bool UiSystem::Click(glm::vec2 screenPoint) {
    Button* button = FindButtonAt(screenPoint);
    return button != nullptr && button->Click();
}

InputField* UiSystem::GetEditedField() const {
    return editedField_.Get();
}

void UiSystem::SetEditedField(InputField* field) {
    // Passing null stores an empty reference, which ends the editing.
    editedField_ = field != nullptr ? Ref<InputField>(*field) : Ref<InputField>();
}

} // namespace sky::platform
