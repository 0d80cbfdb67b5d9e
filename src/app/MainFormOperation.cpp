#include "app/RunningOperation.h"

#include "ui/Application.h"

#include <exception>

TForm1::RunningOperation::RunningOperation(TForm1& form, Operation operation) : form_(form), operation_(operation) {
    form_.EnterOperation(operation_);
    form_.FOperation = this;
}

TForm1::RunningOperation::~RunningOperation() {
    form_.FOperation = nullptr;
    if (finished_) return;
    // An error is leaving the operation early; it goes on to the application's display, which the window
    // must outlive unlocked. A second error while restoring would hide the first one.
    try {
        form_.LeaveOperation(operation_);
    } catch (...) {
    }
}

void TForm1::RunningOperation::Finish() {
    finished_ = true;
    form_.FOperation = nullptr;
    form_.LeaveOperation(operation_);
}

bool TForm1::RunningOperation::CancelRequested() {
    return form_.FCancelRequested;
}

void TForm1::RunningOperation::ProcessMessages() {
    ui::App().ProcessMessages();
}

void TForm1::RunningOperation::ShowStatus(const std::wstring& text) {
    (operation_ == Operation::Search ? form_.FindStatus : form_.StatusLabel).SetCaption(text);
}

void TForm1::RunningOperation::ShowProgress(int position) {
    form_.Progress.SetPosition(position);
}

void TForm1::RunningOperation::AddDetailsLine(const std::wstring& line) {
    form_.DetailsMemo.AddLine(line);
}

HWND TForm1::RunningOperation::Owner() {
    return form_.Handle();
}

void TForm1::EnterOperation(Operation operation) {
    // One step: the flags change together, before any control does.
    if (operation != Operation::Search) FAnalysisComplete = false;
    FBusy = true;
    FCancelRequested = false;
    if (operation == Operation::Search)
        SetSearchControls(true);
    else
        SetCleanerControls(true);
}

void TForm1::LeaveOperation(Operation operation) {
    // Only the busy flag: a cancel request stays visible until the next operation starts.
    FBusy = false;
    if (operation == Operation::Search) {
        SetSearchControls(false);
        return;
    }
    SetCleanerControls(false);
    // The selection buttons come back from the flags even when the drive summary fails.
    std::exception_ptr error;
    if (operation == Operation::Cleanup) {
        try {
            UpdateDriveSummary();
        } catch (...) {
            error = std::current_exception();
        }
    }
    UpdateSelectionSummary();
    if (error) std::rethrow_exception(error);
}

void TForm1::SetCleanerControls(bool busy) {
    if (busy) {
        AllButton.SetEnabled(false);
        NoneButton.SetEnabled(false);
        AdminButton.SetEnabled(false);
    }
    Results.SetEnabled(!busy);
    ScanButton.SetEnabled(!busy);
    if (busy) CleanButton.SetEnabled(false);
    CancelButton.SetEnabled(busy);
    DetailsButton.SetEnabled(!busy);
}

// While searching only the cancel button is enabled; the order is the same both ways.
void TForm1::SetSearchControls(bool searching) {
    FindButton.SetEnabled(!searching);
    FindCancelButton.SetEnabled(searching);
    OpenFolderButton.SetEnabled(!searching);
    DriveBox.SetEnabled(!searching);
    LimitBox.SetEnabled(!searching);
}
