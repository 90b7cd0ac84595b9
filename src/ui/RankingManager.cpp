#include "ui/RankingManager.h"

#include <algorithm>

#include "flow/GameEvents.h"
#include "flow/GameTags.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kit/Character.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "ui/PlayerUIMgr.h"

namespace sky::ui {

using namespace platform;

void RankingManager::OnEnable() {
    Subscribe<&RankingManager::OnRankingEvent>(flow::GameEvents::SectionStart);
    Subscribe<&RankingManager::OnRankingEvent>(flow::GameEvents::CHECKPOS);
    Subscribe<&RankingManager::OnRankingEvent>(flow::GameEvents::LASTHOLE);
}

void RankingManager::Start() {
    AllOponents.clear();
    World& world = GetWorld();
    for (std::size_t i = 0; i < world.GetRootCount(); ++i) {
        for (Character* thrower : world.GetRoot(i).GetComponentsInChildren<Character>(false)) {
            if (!thrower->IsActiveAndEnabled()) {
                continue;
            }
            AllOponents.emplace_back(*thrower);
            // Through SetRank's own bookkeeping, without a pass: the board shows nothing yet.
            const std::string& name = thrower->GetEntity().GetName();
            const auto known = std::find_if(players.begin(), players.end(),
                                            [&](const auto& entry) { return entry.first == name; });
            if (known != players.end()) {
                known->second = *thrower;
            } else {
                players.emplace_back(name, *thrower);
            }
        }
    }
    order_.reserve(players.size());
}

void RankingManager::OnRankingEvent() {
    StartRoutine(RankingCheck());
}

Routine RankingManager::RankingCheck() {
    co_await NextFrame();
    // NOTE: one full pass per thrower, so n throwers rewrite the rows and raise "CROWN" n times.
    const std::size_t count = AllOponents.size();
    for (std::size_t i = 0; i < count && i < AllOponents.size(); ++i) {
        if (Character* thrower = AllOponents[i].Get()) {
            SetRank(*thrower);
        }
    }
}

void RankingManager::SetRank(Character& player) {
    const std::string& name = player.GetEntity().GetName();
    const auto known =
        std::find_if(players.begin(), players.end(), [&](const auto& entry) { return entry.first == name; });
    if (known != players.end()) {
        known->second = player;
    } else {
        players.emplace_back(name, player);
    }

    // A thrower destroyed since it was recorded has no place on the board.
    order_.clear();
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (players[i].second) {
            order_.push_back(i);
        }
    }
    // Furthest along +z first; equal z keeps the order of first recording. (The index breaks
    // ties, so a plain sort gives the stable order without the buffer a stable sort allocates.)
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const float za = players[a].second->GetTransform().GetPosition().z;
        const float zb = players[b].second->GetTransform().GetPosition().z;
        return za > zb || (!(za < zb) && a < b);
    });

    const std::size_t rows = std::min(order_.size(), txtRanks.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const Character& thrower = *players[order_[row]].second;
        const PlayerUIMgr* label = thrower.GetComponent<PlayerUIMgr>();
        if (label == nullptr || !label->NamePlayerTMP) {
            // Without a label there is no name to show: the pass ends at this row.
            return;
        }
        WriteRow(row, thrower);
        if (row == 0) {
            RaiseGameEvent(GetWorld().Events(), flow::GameEvents::CROWN, thrower.GetEntity().GetName());
        }
    }
}

void RankingManager::WriteRow(std::size_t row, const Character& player) const {
    Text* text = txtRanks[row].Get();
    if (text == nullptr) {
        return;
    }
    text->text = player.GetComponent<PlayerUIMgr>()->NamePlayerTMP->text;
    const bool isPlayer = player.GetEntity().CompareTag(flow::GameTags::Player);
    text->color = isPlayer ? PlayerTextColor : OpponentTextColor;
    Entity* parent = text->GetEntity().GetParent();
    if (Image* background = parent != nullptr ? parent->GetComponent<Image>() : nullptr) {
        background->color = isPlayer ? PlayerBackColor : RankBackColor;
    }
}

void RankingManager::Describe(TypeInfo<RankingManager>& t) {
    t.Field("txtRanks", &RankingManager::txtRanks);
    t.Field("RankBackColor", &RankingManager::RankBackColor);
}

} // namespace sky::ui
