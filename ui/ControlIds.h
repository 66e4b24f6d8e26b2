// The IDs of the main window's controls, shared with the tests that drive the program.
#pragma once

namespace corvane::ui {

// Clear of IDOK and IDCANCEL, so Enter and Escape click no button.
enum ControlId : int {
    kButton1 = 101,
    kButton2,
    kButton3,
    kButton4,
    kEdit1,
    kEdit2,
    kCheckBox1,
    kDateTimePicker1,
    kDateTimePicker2,
    kLabel1,
    kLabel3,
    kLabel4,
    kLabel5,
    kProgressBar1,
};

}  // namespace corvane::ui
