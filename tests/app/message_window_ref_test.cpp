// A reference to a message window answers only that window while it lives: not after its
// deletion, and not a new window that took its place at the same address.
#include "app/MessageWindowRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "app/MessageWindow.h"

namespace {

TEST(MessageWindowRef, AnswersItsWindowOnlyWhileThatWindowLives) {
    EXPECT_EQ(MessageWindowRef().Get(), nullptr);
    EXPECT_EQ(MessageWindowRef(nullptr).Get(), nullptr);

    auto window = std::make_unique<CMessageWindow>();
    const MessageWindowRef ref(window.get());
    const MessageWindowRef copy = ref;
    EXPECT_EQ(ref.Get(), window.get());
    EXPECT_TRUE(ref);
    EXPECT_EQ(copy->m_layer, 0);
    window.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
}

TEST(MessageWindowRef, ANewWindowAtTheOldAddressIsNotTheOldWindow) {
    alignas(CMessageWindow) unsigned char storage[sizeof(CMessageWindow)];
    auto* first = new (storage) CMessageWindow();
    const MessageWindowRef ref(first);
    first->~CMessageWindow();
    auto* second = new (storage) CMessageWindow();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(MessageWindowRef(second).Get(), second);
    second->~CMessageWindow();
}

}  // namespace
