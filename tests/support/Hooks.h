#pragma once
// Hooks of the operations layer that end together, the last installed first: what a fixture or one case of a
// table installs, one line per replaced call, where a single win::ScopedHook of the test's own does not fit.
//
//     fixture::Hooks hooks;
//     hooks.Install<win::hook::GetDriveType>([](const std::wstring&) -> std::optional<UINT> { return DRIVE_CDROM; });
#include "win/Hook.h"

#include <memory>
#include <utility>
#include <vector>

namespace fixture {

class Hooks {
public:
    Hooks() = default;
    ~Hooks() {
        while (!installed_.empty())
            installed_.pop_back();
    }
    Hooks(const Hooks&) = delete;
    Hooks& operator=(const Hooks&) = delete;

    // Stands in front of the hook installed at the point so far (an empty hook lets the real call answer).
    template <typename Point> void Install(typename Point::Hook hook) {
        installed_.push_back(std::make_unique<Installed<Point>>(std::move(hook)));
    }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <typename Point> struct Installed final : Base {
        explicit Installed(typename Point::Hook hook) : scoped(std::move(hook)) {}
        win::ScopedHook<Point> scoped;
    };
    std::vector<std::unique_ptr<Base>> installed_;
};

} // namespace fixture
