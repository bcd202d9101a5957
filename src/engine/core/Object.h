#pragma once
// Lifetime tracking shared by game objects and components. A `Ref<T>` is a non-owning
// reference that turns null once its target has been destroyed, so tweens, timed calls and
// routines can outlive their targets without dangling.

#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() : m_life(std::make_shared<bool>(true)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once destruction has been requested (the object lives on to the end of the frame).
    bool IsAlive() const { return !m_destroyRequested; }
    /// The token that expires when the object is actually deleted.
    std::weak_ptr<const bool> LifeToken() const { return m_life; }

protected:
    void MarkDestroyRequested() { m_destroyRequested = true; }

private:
    std::shared_ptr<const bool> m_life;
    bool m_destroyRequested = false;
};

/// Non-owning reference to an engine object; `Get()` is null after the object is deleted.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: null reference
    Ref(T* object) : m_ptr(object), m_object(object) {  // NOLINT: implicit from a raw pointer
        if (object) m_life = m_object->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return (m_ptr && !m_life.expired()) ? m_ptr : nullptr; }
    /// Null also once destruction has been requested, as the modelled engine's "== null" does.
    T* Live() const {
        T* p = Get();
        return (p && m_object->IsAlive()) ? p : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Live() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        m_ptr = nullptr;
        m_object = nullptr;
        m_life.reset();
    }

private:
    T* m_ptr = nullptr;
    const Object* m_object = nullptr;  // the same object, kept so a Ref works on incomplete types
    std::weak_ptr<const bool> m_life;
};

}  // namespace engine
