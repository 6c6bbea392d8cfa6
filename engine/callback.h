#pragma once
// A copyable callable, as std::function, with room inside for the captures
// the game's handlers, tweens and delayed calls carry (a few handles, a
// member pointer, some numbers): wrapping a callable of up to kInlineBytes
// takes no memory. A larger one lives in a block of the block store, so
// even those do not reach the heap once the game is warm.
//
// Differences from std::function: no target()/target_type(); a null
// function pointer or an empty std::function wraps to an empty Callback.
// Calling an empty Callback throws std::bad_function_call, as std::function does.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/block_store.h"

namespace engine {

template <class Signature> class Callback;

template <class R, class... Args> class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInlineBytes = 48;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}  // NOLINT: as std::function
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>>>
    Callback(F&& f) {  // NOLINT: implicit, as std::function
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        } else if constexpr (requires(const D& d) { d == nullptr; }) {
            if (f == nullptr) return;  // an empty std::function
        }
        if constexpr (fitsInline<D>()) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &inlineOps<D>;
        } else {
            void* block = takeBlock(sizeof(D));
            try {
                ::new (block) D(std::forward<F>(f));
            } catch (...) {
                giveBackBlock(block, sizeof(D));
                throw;
            }
            *reinterpret_cast<void**>(storage_) = block;
            ops_ = &outsideOps<D>;
        }
    }

    Callback(const Callback& other) {
        if (other.ops_) other.ops_->copy(other, *this);
    }
    Callback(Callback&& other) noexcept {
        if (other.ops_) other.ops_->move(other, *this);
    }
    ~Callback() { reset(); }

    Callback& operator=(const Callback& other) {
        if (this != &other) {
            Callback copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            reset();
            if (other.ops_) other.ops_->move(other, *this);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>>>
    Callback& operator=(F&& f) {
        Callback made(std::forward<F>(f));
        return *this = std::move(made);
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const Callback& c, std::nullptr_t) noexcept { return c.ops_ == nullptr; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(*this, std::forward<Args>(args)...);
    }

    void reset() noexcept {
        if (ops_) ops_->destroy(*this);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*call)(const Callback&, Args&&...);
        void (*copy)(const Callback& from, Callback& to);
        void (*move)(Callback& from, Callback& to) noexcept;  // leaves `from` empty
        void (*destroy)(Callback&) noexcept;
    };

    template <class D> static constexpr bool fitsInline() {
        return sizeof(D) <= kInlineBytes && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <class D> static D& inlineTarget(const Callback& c) {
        return *std::launder(reinterpret_cast<D*>(c.storage_));
    }
    template <class D> static D& outsideTarget(const Callback& c) {
        return *static_cast<D*>(*reinterpret_cast<void* const*>(c.storage_));
    }
    template <class D> static R invoke(D& target, Args&&... args) {
        if constexpr (std::is_void_v<R>) std::invoke(target, std::forward<Args>(args)...);
        else return std::invoke(target, std::forward<Args>(args)...);
    }

    template <class D>
    static constexpr Ops inlineOps{
        [](const Callback& c, Args&&... args) -> R { return invoke(inlineTarget<D>(c), std::forward<Args>(args)...); },
        [](const Callback& from, Callback& to) {
            ::new (static_cast<void*>(to.storage_)) D(inlineTarget<D>(from));
            to.ops_ = from.ops_;
        },
        [](Callback& from, Callback& to) noexcept {
            D& source = inlineTarget<D>(from);
            ::new (static_cast<void*>(to.storage_)) D(std::move(source));
            source.~D();
            to.ops_ = from.ops_;
            from.ops_ = nullptr;
        },
        [](Callback& c) noexcept { inlineTarget<D>(c).~D(); },
    };
    template <class D>
    static constexpr Ops outsideOps{
        [](const Callback& c, Args&&... args) -> R { return invoke(outsideTarget<D>(c), std::forward<Args>(args)...); },
        [](const Callback& from, Callback& to) {
            void* block = takeBlock(sizeof(D));
            try {
                ::new (block) D(outsideTarget<D>(from));
            } catch (...) {
                giveBackBlock(block, sizeof(D));
                throw;
            }
            *reinterpret_cast<void**>(to.storage_) = block;
            to.ops_ = from.ops_;
        },
        [](Callback& from, Callback& to) noexcept {
            *reinterpret_cast<void**>(to.storage_) = *reinterpret_cast<void**>(from.storage_);
            to.ops_ = from.ops_;
            from.ops_ = nullptr;
        },
        [](Callback& c) noexcept {
            D* target = &outsideTarget<D>(c);
            target->~D();
            giveBackBlock(target, sizeof(D));
        },
    };

    // The target, or (outside) a pointer to its block. Mutable: a mutable
    // lambda is called as itself, through a const Callback too, as with
    // std::function.
    alignas(std::max_align_t) mutable unsigned char storage_[kInlineBytes];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
