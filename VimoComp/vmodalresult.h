#pragma once

// The results a modal form or dialog of the kit ends with.

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 12;
