// The details memo beyond the edit control's default limit of 30,000 characters.
#include "TestForm.h"

#include "ui/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MemoForm : public TestForm {
public:
    MemoForm() { memo.Create(*this, {.at = {10, 10, 380, 280}, .accessibleName = L"Details", .tabOrder = 0}); }
    ui::Memo memo;
};

std::wstring NumberedLine(int number) {
    // About 120 characters: a long Firefox profile name, as the details show it.
    std::wstring line = L"Firefox: Profil " + std::to_wstring(number) + L" ";
    line.append(110 - line.size(), L'x');
    return line + L": 0 B / 0 Einträge";
}

} // namespace

TEST(Memo, HoldsMoreThanAHundredThousandCharactersWithEveryLineInOrder) {
    MemoForm form;
    std::vector<std::wstring> added;
    for (int i = 0; i < 1000; ++i) {
        added.push_back(NumberedLine(i));
        form.memo.AddLine(added.back());
    }
    // A last line with a line feed inside it, as the cleanup summary is added.
    form.memo.AddLine(L"--- Letzte Bereinigung ---\nBereinigung beendet.");
    added.push_back(L"--- Letzte Bereinigung ---");
    added.push_back(L"Bereinigung beendet.");
    EXPECT_GT(form.memo.Text().size(), 100000u);
    EXPECT_EQ(form.memo.Lines(), added);
    // Cleared, it starts again from an empty text.
    form.memo.Clear();
    form.memo.AddLine(L"neu");
    EXPECT_EQ(form.memo.Lines(), std::vector<std::wstring>{L"neu"});
}
