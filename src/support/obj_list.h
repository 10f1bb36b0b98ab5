#pragma once
// A list that owns its items and frees them last first, so an item may still
// look at the ones added before it while it goes.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mv {

template <typename T>
class TObjList {
public:
    TObjList() = default;
    TObjList(const TObjList&) = delete;
    TObjList& operator=(const TObjList&) = delete;
    ~TObjList() { FreeAll(); }

    T& Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return *items_.back();
    }

    int Count() const { return static_cast<int>(items_.size()); }

    T& operator[](int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        return *items_[static_cast<size_t>(index)];
    }

    void FreeAll() {
        while (!items_.empty()) items_.pop_back();
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace mv
