#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/RecordingWindow.h"

namespace {

// The observer sees each window once it is created (after WM_CREATE) and once before it is
// destroyed (before WM_DESTROY), children after their parent's WM_DESTROY; a cleared observer
// sees nothing.
TEST(WindowObserverTest, SeesWindowsComeAndGoInOrder) {
    std::vector<std::string> seen;
    std::vector<testsupport::RecordingWindow*> order;
    plat::SetWindowObserver([&](plat::Window& w, bool created) {
        auto* r = static_cast<testsupport::RecordingWindow*>(&w);
        seen.push_back(std::string(created ? "+" : "-") + std::to_string(r->received.size()));
        order.push_back(r);
    });
    auto parent = std::make_unique<testsupport::RecordingWindow>();
    auto child = std::make_unique<testsupport::RecordingWindow>(parent->Handle());
    parent->DestroyWindow();
    // Each window had its WM_CREATE when it was seen created, and only that when seen going.
    EXPECT_EQ(seen, (std::vector<std::string>{"+1", "+1", "-1", "-1"}));
    EXPECT_EQ(order,
              (std::vector<testsupport::RecordingWindow*>{parent.get(), child.get(), parent.get(), child.get()}));
    EXPECT_EQ(parent->received.back().message, plat::WM_DESTROY);

    plat::SetWindowObserver({});
    seen.clear();
    testsupport::RecordingWindow unseen;
    unseen.DestroyWindow();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
