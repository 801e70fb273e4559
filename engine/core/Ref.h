#pragma once
// Weak handle to a GameObject or Component: answers "does this still exist" after the scene has
// destroyed it. Never keep a raw pointer to something that can be destroyed; keep a Ref.
#include <memory>

namespace engine {

// Shared liveness token owned by every Object; a Ref watches it.
struct Liveness {
    bool alive = true;
};

class Object {
public:
    Object() : _liveness(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _liveness->alive = false; }
    const std::shared_ptr<Liveness>& liveness() const { return _liveness; }
    bool IsDestroyed() const { return !_liveness->alive; }
    void MarkDead() { _liveness->alive = false; }

private:
    std::shared_ptr<Liveness> _liveness;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _life = p->liveness();
    }
    Ref(T& p) : Ref(&p) {}
    template <typename U>
    Ref(const Ref<U>& o) : _ptr(o.get()) {
        if (_ptr) _life = _ptr->liveness();
    }

    T* get() const {
        auto l = _life.lock();
        return (l && l->alive) ? _ptr : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<Liveness> _life;
};

}  // namespace engine
