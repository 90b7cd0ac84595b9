// HandlerList: a class-level notification: handlers with no arguments, added and removed by the
// id Add hands back, all called in the order added when it fires. Used for the fever icons'
// OnFeverReached, which other code subscribes to without knowing any menu.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace sky::ui {

class HandlerList {
public:
    using Handler = std::function<void()>;

    // Starts with one empty handler, so firing never finds the list empty.
    HandlerList() {
        Add([] {});
    }

    // Returns the id Remove takes.
    int Add(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
        }
    }
    // Handlers added meanwhile wait for the next firing; ones removed meanwhile still run once.
    void Fire() const {
        const std::vector<std::pair<int, Handler>> now = handlers_;
        for (const auto& [id, handler] : now) {
            if (handler) {
                handler();
            }
        }
    }
    [[nodiscard]] std::size_t Count() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

} // namespace sky::ui
