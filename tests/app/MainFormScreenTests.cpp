// The window on screens smaller than its design size, and at a higher DPI from the start: the monitor's work
// area and DPI come through the operations layer, as the monitor the window opens on reports them.
#include "FormHarness.h"
#include "WindowChecks.h"

#include "support/CaseName.h"
#include "support/Hooks.h"
#include "win/Display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Screen {
    const char* name;
    UINT dpi;
    RECT work;
};

const Screen kScreens[] = {
    // A laptop at 150 %: the window's 1118 client rows do not fit under a task bar.
    {"Laptop144DpiOn1920x1080", 144, {0, 0, 1920, 1040}},
    {"Screen96DpiOn1366x768", 96, {0, 0, 1366, 728}},
    // A work area that does not start at the origin (task bar at the top).
    {"Screen96DpiOn1366x768TaskBarAbove", 96, {0, 40, 1366, 768}},
    // A big screen: the window has its design size.
    {"BigScreen96Dpi", 96, {0, 0, 1920, 1160}},
};

int Width(const RECT& r) {
    return r.right - r.left;
}

int Height(const RECT& r) {
    return r.bottom - r.top;
}

std::string Text(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

struct Placed {
    const char* name;
    ui::Control& control;
    ui::Container& parent;
    RECT at; // design pixels
};

std::vector<Placed> Controls(TForm1& f) {
    return {
        {"Pages", f.Pages, f, At(8, 92, 864, 645)},
        {"Results", f.Results, f.CleanerTab, At(16, 46, 824, 248)},
        {"AllButton", f.AllButton, f.CleanerTab, At(16, 348, 200, 30)},
        {"AdminButton", f.AdminButton, f.CleanerTab, At(630, 348, 210, 30)},
        {"ScanButton", f.ScanButton, f.CleanerTab, At(16, 385, 160, 38)},
        {"CleanButton", f.CleanButton, f.CleanerTab, At(494, 385, 180, 38)},
        {"LegalButton", f.LegalButton, f.CleanerTab, At(700, 385, 140, 38)},
        {"Progress", f.Progress, f.CleanerTab, At(16, 427, 824, 10)},
        {"DetailsMemo", f.DetailsMemo, f.CleanerTab, At(16, 440, 824, 140)},
        {"DriveBox", f.DriveBox, f.FinderTab, At(16, 34, 140, 25)},
        {"FindCancelButton", f.FindCancelButton, f.FinderTab, At(490, 30, 126, 34)},
        {"FindStatus", f.FindStatus, f.FinderTab, At(16, 103, 820, 34)},
        {"LargeResults", f.LargeResults, f.FinderTab, At(16, 143, 824, 407)},
        {"OpenFolderButton", f.OpenFolderButton, f.FinderTab, At(16, 567, 235, 35)},
    };
}

class SmallScreens : public ::testing::TestWithParam<Screen> {
protected:
    SmallScreens() {
        overrides.Install<win::hook::MonitorAt>([](POINT) -> std::optional<win::MonitorArea> {
            const Screen& s = GetParam();
            RECT monitor = s.work;
            monitor.top = 0;
            return win::MonitorArea{.monitor = monitor, .work = s.work, .dpi = s.dpi};
        });
        harness = std::make_unique<FormHarness>();
    }
    int Scaled(int v) const { return MulDiv(v, static_cast<int>(GetParam().dpi), 96); }

    fixture::Hooks overrides;
    std::unique_ptr<FormHarness> harness;
};

} // namespace

TEST_P(SmallScreens, WindowFitsTheWorkAreaAndEveryControlKeepsItsAnchoredDistances) {
    TForm1& f = harness->Form();
    const Screen& screen = GetParam();
    EXPECT_EQ(f.Dpi(), screen.dpi);
    RECT window{};
    GetWindowRect(f.Handle(), &window);
    // Never larger than the work area; where it fits, exactly the design client size.
    EXPECT_LE(Width(window), Width(screen.work)) << Text(window);
    EXPECT_LE(Height(window), Height(screen.work)) << Text(window);
    RECT design{0, 0, Scaled(880), Scaled(745)};
    AdjustWindowRectExForDpi(&design, GetWindowLongW(f.Handle(), GWL_STYLE), FALSE,
                             GetWindowLongW(f.Handle(), GWL_EXSTYLE), screen.dpi);
    const bool fits = Width(design) <= Width(screen.work) && Height(design) <= Height(screen.work);
    if (fits) {
        EXPECT_EQ(ClientSize(f.Handle()).cx, Scaled(880));
        EXPECT_EQ(ClientSize(f.Handle()).cy, Scaled(745));
    } else {
        // The largest size that fits, centred in the work area.
        EXPECT_EQ(Height(window), std::min(Height(design), Height(screen.work))) << Text(window);
        EXPECT_EQ(window.top, screen.work.top + (Height(screen.work) - Height(window)) / 2) << Text(window);
    }
    // The minimum size never exceeds the work area.
    MINMAXINFO limits{};
    SendMessageW(f.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, std::min(Scaled(896), Width(screen.work)));
    EXPECT_EQ(limits.ptMinTrackSize.y, std::min(Scaled(785), Height(screen.work)));

    for (const Placed& p : Controls(f)) {
        const RECT r = FormHarness::Rect(p.control);
        const SIZE now = ClientSize(p.parent.Handle());
        const SIZE designParent = p.parent.DesignClientPixels();
        // Inside its page (or the window).
        EXPECT_GE(r.left, 0) << p.name << " " << Text(r);
        EXPECT_GE(r.top, 0) << p.name << " " << Text(r);
        EXPECT_LE(r.right, now.cx) << p.name << " " << Text(r) << " in " << now.cx;
        EXPECT_LE(r.bottom, now.cy) << p.name << " " << Text(r) << " in " << now.cy;
        // Left and top edges at their scaled design place; right and bottom edges that are anchored keep their
        // scaled design distance to the parent's edge.
        const unsigned anchors = p.control.Anchors();
        const int designRight = Scaled(p.at.left) + Scaled(p.at.right - p.at.left);
        const int designBottom = Scaled(p.at.top) + Scaled(p.at.bottom - p.at.top);
        if (anchors & ui::kAnchorLeft) {
            EXPECT_EQ(r.left, Scaled(p.at.left)) << p.name;
        }
        if (anchors & ui::kAnchorTop) {
            EXPECT_EQ(r.top, Scaled(p.at.top)) << p.name;
        }
        if (anchors & ui::kAnchorRight) {
            EXPECT_EQ(now.cx - r.right, designParent.cx - designRight) << p.name;
        } else {
            EXPECT_EQ(r.right - r.left, Scaled(p.at.right - p.at.left)) << p.name;
        }
        if (anchors & ui::kAnchorBottom) {
            EXPECT_EQ(now.cy - r.bottom, designParent.cy - designBottom) << p.name;
        } else {
            EXPECT_EQ(r.bottom - r.top, Scaled(p.at.bottom - p.at.top)) << p.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreens, ::testing::ValuesIn(kScreens), fixture::CaseName{});

TEST(DesignSize, At144DpiTheStretchedControlsAreExactlyOneAndAHalfTimesTheirDesignWidth) {
    fixture::Hooks overrides;
    overrides.Install<win::hook::MonitorAt>([](POINT) -> std::optional<win::MonitorArea> {
        return win::MonitorArea{.monitor = {0, 0, 2560, 1600}, .work = {0, 0, 2560, 1560}, .dpi = 144};
    });
    FormHarness h;
    TForm1& f = h.Form();
    SIZE client = ClientSize(f.Handle());
    // The window got its design size: the figures are those of the layout table, times 1.5.
    ASSERT_EQ(client.cx, 1320);
    ASSERT_EQ(client.cy, 1118);
    EXPECT_EQ(Width(FormHarness::Rect(f.Results)), 1236);
    EXPECT_EQ(FormHarness::Rect(f.LegalButton).left, 1050);
    EXPECT_EQ(Width(FormHarness::Rect(f.DetailsMemo)), 1236);
    EXPECT_EQ(Height(FormHarness::Rect(f.DetailsMemo)), 210);
    EXPECT_EQ(FormHarness::Rect(f.OpenFolderButton).top, 851); // 567 x 1.5, rounded
    EXPECT_LE(FormHarness::Rect(f.OpenFolderButton).bottom, ClientSize(f.FinderTab.Handle()).cy);
    EXPECT_LE(FormHarness::Rect(f.DetailsMemo).bottom, ClientSize(f.CleanerTab.Handle()).cy);
}
