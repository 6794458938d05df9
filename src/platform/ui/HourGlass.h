#pragma once
// The hourglass cursor for a long operation, restored when the guard leaves
// its scope however the operation ends.
namespace ui {

class HourGlass {
public:
    HourGlass();
    ~HourGlass();
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
    // Number of guards alive (the cursor is the hourglass while it is > 0).
    static int depth();
};

}  // namespace ui
