#pragma once
// A bare form to put controls on, 400 x 300 design pixels unless asked otherwise; never shown.
#include "ui/Application.h"
#include "ui/Form.h"

class TestForm : public ui::Form {
public:
    explicit TestForm(SIZE clientSize = {400, 300}) {
        ui::App().Initialize();
        CreateForm({.className = L"OrdaxoTestForm", .caption = L"Test", .clientSize = clientSize});
    }
};
