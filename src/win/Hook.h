#pragma once
// The test seam: every call that a test may answer for or watch is a hook point, and a test's hook stands there
// for as long as its ScopedHook lives:
//
//     win::ScopedHook<win::hook::GetDriveType> removable(
//         [](const std::wstring&) -> std::optional<UINT> { return DRIVE_REMOVABLE; });
//
// A hook point is a type that names the call and gives its hook's signature. A hook that answers returns an
// optional: a value answers in place of the real call, nullopt lets the real call answer (so a hook that only
// records its arguments and returns nullopt observes the call). A hook without a result is told of an event.
#include <functional>
#include <type_traits>
#include <utility>

namespace win {

template <typename Signature> struct HookPoint { using Hook = std::function<Signature>; };

// The hook standing at the point; empty while there is none.
template <typename Point> typename Point::Hook& InstalledHook() {
    static typename Point::Hook hook;
    return hook;
}

// Installs the hook for its lifetime and puts back the one it replaced, so that nested hooks end in order. An
// empty hook lets the real call answer for its lifetime.
template <typename Point> class [[nodiscard]] ScopedHook {
public:
    explicit ScopedHook(typename Point::Hook hook) : saved_(std::exchange(InstalledHook<Point>(), std::move(hook))) {}
    ~ScopedHook() { InstalledHook<Point>() = std::move(saved_); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    typename Point::Hook saved_;
};

// Calls the hook standing at the point: its answer, or nullopt when there is none; for an event, nothing.
template <typename Point, typename... Args> typename Point::Hook::result_type CallHook(Args&&... args) {
    const typename Point::Hook& hook = InstalledHook<Point>();
    if constexpr (std::is_void_v<typename Point::Hook::result_type>) {
        if (hook) hook(std::forward<Args>(args)...);
    } else {
        if (!hook) return {};
        return hook(std::forward<Args>(args)...);
    }
}

} // namespace win
