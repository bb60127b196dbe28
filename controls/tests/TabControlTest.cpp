/*
 * Tests CTabControl through ThreePages, which owns three RecordingPage objects and adds them under
 * fixed titles in CreatePages. Each page writes its own address and the call name into a shared
 * log, so tests can see which pages were asked what, and in which order. Owner records the
 * messages it is sent or posted. Each test calls Initialize with the owner before anything else.
 * Tab clicks and ActivatePage then report the newly current page to the owner with
 * wmChangeCAStatus.
 */
#include <gtest/gtest.h>

#include <QTabBar>
#include <QtTest/QTest>
#include <vector>

#include "CPageEx.h"
#include "CTabControl.h"
#include "TestApp.h"

namespace TabControlTest {
namespace {

/// Records what the tab control asks of a page.
class RecordingPage : public CPageEx {
public:
    explicit RecordingPage(std::vector<CString>* log, BOOL loads = TRUE)
        : m_log(log), m_loads(loads) {}

    // Keeps the owner handle so tests can compare it with the Owner object.
    void SetHandle(HWND owner) override {
        m_owner = owner;
        Note("handle");
    }
    void UpdatePage(int value) override {
        CString text;
        text.Format("update %d", value);
        Note(text);
    }
    // Fails when built with loads FALSE, and writes the error text only if a pointer is given.
    BOOL LoadData(CString* error) override {
        Note("load");
        if (!m_loads && error)
            *error = "страница не загружена";
        return m_loads;
    }
    void ClearSelector() override { Note("clear"); }

    HWND m_owner = nullptr;

private:
    void Note(const CString& what) {
        CString line;
        // Each line starts with the page's address, which keeps the three pages' lines apart.
        line.Format("%p %s", static_cast<void*>(this), what.GetString());
        m_log->push_back(line);
    }

    std::vector<CString>* m_log;
    BOOL m_loads;
};

/// The owner window: what it is sent.
class Owner : public Platform::IMessageTarget {
public:
    // A post is handled as an immediate Send, so posted messages appear in received at once.
    bool Post(UINT message, WPARAM wParam, LPARAM lParam) override {
        Send(message, wParam, lParam);
        return true;
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        return 0;
    }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> received;
};

class ThreePages : public CTabControl {
public:
    // Only the second page can be made to fail LoadData.
    explicit ThreePages(std::vector<CString>* log, BOOL secondLoads = TRUE) {
        // Pages are created with new and kept as raw pointers; PagesStayWithTheHost deletes them
        // itself.
        pages.push_back(new RecordingPage(log));
        pages.push_back(new RecordingPage(log, secondLoads));
        pages.push_back(new RecordingPage(log));
    }

    BOOL CreatePages() override {
        const char* titles[] = {"Апелляции", "Коррекции", "Отмены"};
        for (size_t i = 0; i < pages.size(); ++i)
            AddPage(pages[i], titles[i]);
        return TRUE;
    }

    std::vector<RecordingPage*> pages;
};

class TabControlTest : public ::testing::Test {
protected:
    QApplication& app = QorTest::App();
    std::vector<CString> log;
    Owner owner;
};

TEST_F(TabControlTest, ShowsTheFirstPageAndHidesTheOthers) {
    ThreePages tabs(&log);
    tabs.resize(400, 300);
    ASSERT_TRUE(tabs.Initialize(&owner));
    tabs.show();
    EXPECT_TRUE(tabs.pages[0]->isVisible());
    EXPECT_TRUE(tabs.pages[1]->isHidden());
    EXPECT_TRUE(tabs.pages[2]->isHidden());
    // Showing the first page at start is not reported as a change, so the owner has received
    // nothing.
    EXPECT_EQ(tabs.ActivePage(), tabs.pages[0]);
    EXPECT_TRUE(owner.received.empty());
}

TEST_F(TabControlTest, ClickOnAnotherTabTellsTheOwner) {
    ThreePages tabs(&log);
    tabs.resize(400, 300);
    tabs.Initialize(&owner);
    tabs.show();
    QTabBar* bar = tabs.GetTabBar();

    // Clicking the tab that is already current sends nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_TRUE(owner.received.empty());

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(owner.received.size(), 1u);
    // The new page index travels in lParam, with wParam 0.
    EXPECT_EQ(owner.received[0].message, CTabControl::wmChangeCAStatus);
    EXPECT_EQ(owner.received[0].wParam, 0u);
    EXPECT_EQ(owner.received[0].lParam, 2);
    EXPECT_EQ(tabs.GetCurrentPage(), 2);
    EXPECT_TRUE(tabs.pages[2]->isVisible());
    EXPECT_TRUE(tabs.pages[0]->isHidden());
}

TEST_F(TabControlTest, ActivatePageOutOfRangeKeepsTheCurrentPage) {
    ThreePages tabs(&log);
    tabs.Initialize(&owner);
    // A valid index returns the page and notifies the owner once. Indexes 3 and -1 return null,
    // send nothing and leave page 1 current.
    EXPECT_EQ(tabs.ActivatePage(1), tabs.pages[1]);
    EXPECT_EQ(tabs.ActivatePage(3), nullptr);
    EXPECT_EQ(tabs.ActivatePage(-1), nullptr);
    EXPECT_EQ(tabs.GetCurrentPage(), 1);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].lParam, 1);
}

TEST_F(TabControlTest, BroadcastsReachEveryPageInOrder) {
    ThreePages tabs(&log);
    tabs.Initialize(&owner);
    log.clear();
    // Each page logs an update and then a handle call, in page order: six lines in all.
    tabs.UpdatePages(7);
    ASSERT_EQ(log.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(log[2 * i].Find("update 7"), 0);
        EXPECT_GE(log[2 * i + 1].Find("handle"), 0);
        EXPECT_EQ(tabs.pages[i]->m_owner, &owner);
    }
    log.clear();
    tabs.ClearSelectors();
    // ClearSelectors logs one 'clear' per page.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TabControlTest, LoadDataStopsAtTheFirstFailingPage) {
    ThreePages tabs(&log, FALSE);
    tabs.Initialize(&owner);
    log.clear();
    CString error;
    // The first page loads and the second fails, so the third is never asked. That leaves two
    // 'load' lines, and the error text comes from the failing page.
    EXPECT_FALSE(tabs.LoadData(&error));
    EXPECT_EQ(error, CString("страница не загружена"));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TabControlTest, BottomTabsPutThePagesAboveTheRow) {
    for (bool bottom : {false, true}) {
        SCOPED_TRACE(bottom);
        ThreePages tabs(&log);
        tabs.resize(400, 300);
        tabs.SetBottomTabs(bottom);
        tabs.Initialize(&owner);
        tabs.show();
        const QRect page = tabs.pages[0]->geometry();
        const QRect row = tabs.GetTabBar()->geometry();
        // With tabs at the bottom the page must end above the tab row; otherwise it must start
        // below it.
        if (bottom)
            EXPECT_LE(page.bottom(), row.top());
        else
            EXPECT_GE(page.top(), row.bottom());
        EXPECT_GT(page.height(), 0);
    }
}

TEST_F(TabControlTest, PagesStayWithTheHost) {
    auto* tabs = new ThreePages(&log);
    tabs->Initialize(&owner);
    std::vector<RecordingPage*> pages = tabs->pages;
    // Deleting the control leaves the pages alive and unparented, so each is deleted here.
    delete tabs;
    for (RecordingPage* page : pages) {
        EXPECT_EQ(page->parentWidget(), nullptr);
        delete page;
    }
}

TEST_F(TabControlTest, NewPageExLoadsNothingYet) {
    CPageEx page;
    EXPECT_EQ(page.GetIsNeedLoad(), 0);
    EXPECT_FALSE(page.IsEnableDataExport());
    CString error;
    // The qualified call runs the base CPage::LoadData, which succeeds on a page with nothing to
    // load.
    EXPECT_TRUE(page.CPage::LoadData(&error));
    EXPECT_EQ(page.GetHandle(), nullptr);
}

}  // namespace
}  // namespace TabControlTest
