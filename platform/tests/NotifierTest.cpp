/*
 * Checks that AfxMessageBoxLater sends its box to whichever notifier object is alive, always with
 * the program's caption. The base RecordingNotifier shows boxes at once and records them, and an
 * override of ShowLater can queue them instead.
 */
#include "Notifier.h"

#include <gtest/gtest.h>

#include "RecordingNotifier.h"

namespace {

// A GUI-like notifier: boxes shown later are queued instead of shown.
class QueueingNotifier : public Platform::RecordingNotifier {
public:
    // Only ShowLater is overridden, so boxes sent through it go to queued and never reach the
    // recorded Boxes.
    void ShowLater(const CString& text, const CString& caption, UINT type) override {
        queued.push_back({text, caption, type});
    }
    std::vector<Shown> queued;
};

}  // namespace

TEST(Notifier, BoxShownLaterGoesThroughTheNotifierWithTheProgramCaption) {
    {
        // While this object lives it receives the boxes. Leaving the block ends that, before the
        // queueing notifier below is created.
        Platform::RecordingNotifier notifier;  // default: shown at once
        AfxMessageBoxLater("Текст", MB_OK | MB_ICONINFORMATION);
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        EXPECT_EQ(notifier.Boxes()[0].text, "Текст");
        // The caller gives no caption, so the box gets the program's name.
        EXPECT_EQ(notifier.Boxes()[0].caption, "Quillet");
        EXPECT_EQ(notifier.Boxes()[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    }
    QueueingNotifier queueing;
    AfxMessageBoxLater("Позже");
    EXPECT_TRUE(queueing.Boxes().empty());
    ASSERT_EQ(queueing.queued.size(), 1u);
    EXPECT_EQ(queueing.queued[0].text, "Позже");
}
