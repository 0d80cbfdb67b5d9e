// The restart with administrator rights (the administrator button of the cleaner page): the question, the
// shell start and what follows it.
#include "FormHarness.h"

#include "support/ShellRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t kAdminQuestion[] = L"Neue Instanz mit Administratorrechten starten? Danach erneut analysieren. Bei "
                                 L"Anmeldung mit einem anderen Konto werden dessen Benutzerordner verwendet.";

// The shell start observed through the seam; it answers with shellResult.
class ElevatedRestart : public ::testing::Test {
protected:
    ElevatedRestart() { harness = std::make_unique<FormHarness>(); }
    TForm1& Form() { return harness->Form(); }

    fixture::ShellRecorder shell;
    INT_PTR& shellResult = shell.answer;
    std::vector<fixture::ShellCall>& calls = shell.calls;
    std::unique_ptr<FormHarness> harness;
};

} // namespace

TEST_F(ElevatedRestart, NoOrEnterChangesNothing) {
    harness->AnswerNext(IDNO);
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton));
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton)); // unqueued: the default button, No
    ASSERT_EQ(harness->Boxes().size(), 2u);
    for (const auto& box : harness->Boxes()) {
        EXPECT_EQ(box.text, kAdminQuestion);
        EXPECT_EQ(box.caption, L"Administrator");
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(harness->Closed());
}

TEST_F(ElevatedRestart, DeclinedStartShowsTheRefusalAndKeepsTheWindow) {
    shellResult = SE_ERR_ACCESSDENIED; // the elevation prompt was declined
    std::vector<std::vector<std::wstring>> rows;
    for (int i = 0; i < Form().Results.Count(); ++i)
        rows.push_back(FormHarness::Row(Form().Results, i));
    harness->AnswerNext(IDYES);
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, Form().Handle());
    EXPECT_EQ(calls[0].verb, L"runas");
    EXPECT_EQ(calls[0].file, ui::App().ExeName());
    ASSERT_EQ(harness->Boxes().size(), 2u);
    EXPECT_EQ(harness->Boxes()[1].text, L"Administratorstart abgebrochen oder nicht möglich.");
    EXPECT_EQ(harness->Boxes()[1].caption, FormHarness::DefaultTitle());
    EXPECT_EQ(harness->Boxes()[1].flags, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(harness->Closed());
    for (int i = 0; i < Form().Results.Count(); ++i)
        EXPECT_EQ(FormHarness::Row(Form().Results, i), rows[i]);
}

TEST_F(ElevatedRestart, StartedInstanceClosesTheWindowAtOnce) {
    shellResult = 33; // the smallest success
    HWND window = Form().Handle();
    harness->AnswerNext(IDYES);
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, window);
    EXPECT_EQ(calls[0].verb, L"runas");
    EXPECT_EQ(calls[0].file, ui::App().ExeName());
    EXPECT_FALSE(calls[0].hasParameters);
    EXPECT_FALSE(calls[0].hasDirectory);
    EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
    EXPECT_TRUE(harness->Closed());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(harness->Boxes().size(), 1u);
}

TEST_F(ElevatedRestart, RefusesSilentlyWhileBusy) {
    harness->DuringAnalysis([&] { Form().AdminButtonClick(); });
    EXPECT_TRUE(harness->Boxes().empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(harness->Closed());
}
