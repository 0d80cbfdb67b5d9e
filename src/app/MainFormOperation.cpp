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
    if (operation != Operation::Search) {
        SetCleanerControls(true, operation);
        return;
    }
    FBusy = true;
    FCancelRequested = false;
    SetSearchControls(true);
}

void TForm1::LeaveOperation(Operation operation) {
    if (operation == Operation::Search) {
        FBusy = false;
        SetSearchControls(false);
        return;
    }
    SetCleanerControls(false, operation);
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

void TForm1::SetCleanerFlags() {
    FAnalysisComplete = false;
    FBusy = true;
    FCancelRequested = false;
}

void TForm1::DisableSelectionButtons() {
    AllButton.SetEnabled(false);
    NoneButton.SetEnabled(false);
    AdminButton.SetEnabled(false);
}

// The analysis and the cleanup lock and unlock the same controls, each in its own order: the analysis locks
// the selection buttons before its flags change and resets the progress bar on the way, and it unlocks the
// list last where the cleanup unlocks it first. On the way out only the busy flag changes: a cancel request
// stays visible until the next operation starts.
void TForm1::SetCleanerControls(bool busy, Operation operation) {
    const bool analysis = operation == Operation::Analysis;
    if (busy && analysis) {
        DisableSelectionButtons();
        SetCleanerFlags();
        CleanButton.SetEnabled(false);
        Results.SetEnabled(false);
        Progress.SetPosition(0);
    } else if (busy) {
        SetCleanerFlags();
        DisableSelectionButtons();
        Results.SetEnabled(false);
    } else {
        FBusy = false;
        if (!analysis) Results.SetEnabled(true);
    }
    ScanButton.SetEnabled(!busy);
    if (busy && !analysis) CleanButton.SetEnabled(false);
    CancelButton.SetEnabled(busy);
    DetailsButton.SetEnabled(!busy);
    if (!busy && analysis) Results.SetEnabled(true);
}

// While searching only the cancel button is enabled; the order is the same both ways.
void TForm1::SetSearchControls(bool searching) {
    FindButton.SetEnabled(!searching);
    FindCancelButton.SetEnabled(searching);
    OpenFolderButton.SetEnabled(!searching);
    DriveBox.SetEnabled(!searching);
    LimitBox.SetEnabled(!searching);
}
