// A close request that a control sends to the window around it (a multi-line edit posts WM_CLOSE to its
// parent on Esc): pages and the page control stay, and the form closes only through its own close attempt.
#include "support/CaseName.h"
#include "support/ChildWindows.h"
#include "TestForm.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/PageControl.h"

#include <gtest/gtest.h>

namespace {

// A bare form with a memo of its own and a page control whose page holds another memo; never shown.
class PagedForm : public TestForm {
public:
    PagedForm() {
        formMemo.Create(*this, {.at = {0, 0, 400, 60}, .tabOrder = 0});
        pages.Create(*this, {.at = {0, 60, 400, 240}, .tabOrder = 1});
        page.Create(pages, L"Seite");
        pages.SetActivePage(0);
        pageMemo.Create(page, {.at = {8, 8, 300, 100}, .tabOrder = 0});
    }
    ui::Memo formMemo;
    ui::PageControl pages;
    ui::TabSheet page;
    ui::Memo pageMemo;
};

// Esc as the message loop hands it to the form's keyboard handling, the edit being the key's window.
void PressEsc(ui::Form& form, const ui::Control& target) {
    MSG escape{target.Handle(), WM_KEYDOWN, VK_ESCAPE, 1};
    if (!form.PreTranslateMessage(escape)) {
        TranslateMessage(&escape);
        DispatchMessageW(&escape);
    }
}

struct CloseRequest {
    const char* name;
    void (*send)(PagedForm& form);
};

const CloseRequest kRequests[] = {
    // The form has no cancel button: Esc does nothing, and the memo must not see it.
    {"EscInAMemoOnTheForm", [](PagedForm& f) { PressEsc(f, f.formMemo); }},
    {"EscInAMemoOnAPage", [](PagedForm& f) { PressEsc(f, f.pageMemo); }},
    {"CloseSentToThePage", [](PagedForm& f) { SendMessageW(f.page.Handle(), WM_CLOSE, 0, 0); }},
    {"ClosePostedToThePage", [](PagedForm& f) { PostMessageW(f.page.Handle(), WM_CLOSE, 0, 0); }},
    {"CloseSentToThePageControl", [](PagedForm& f) { SendMessageW(f.pages.Handle(), WM_CLOSE, 0, 0); }},
};

class CloseRequests : public ::testing::TestWithParam<CloseRequest> {};

} // namespace

TEST_P(CloseRequests, LeaveTheFormItsPagesAndTheirControls) {
    PagedForm form;
    const int before = fixture::ChildWindowCount(form.Handle());
    ASSERT_EQ(before, 4); // the form's memo, the page control, its page, the page's memo
    GetParam().send(form);
    ui::App().ProcessMessages();
    EXPECT_FALSE(form.Closed());
    EXPECT_TRUE(IsWindow(form.page.Handle()));
    EXPECT_TRUE(IsWindow(form.pages.Handle()));
    EXPECT_EQ(fixture::ChildWindowCount(form.Handle()), before);
    // The form's own close attempt still closes it.
    form.Close();
    EXPECT_TRUE(form.Closed());
}

INSTANTIATE_TEST_SUITE_P(Requests, CloseRequests, ::testing::ValuesIn(kRequests), fixture::CaseName{});
