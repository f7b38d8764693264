#pragma once
// A register with one asset of each case the due lists tell apart, seen at a fixed time.

#include "cado.h"
#include "duelist.h"
#include "tempregister.h"

#include <vector>

class DueRegister {
public:
    DueRegister();

    // 10 March 2026, 12:00.
    static double Now();
    // The items due within `days` of Now().
    std::vector<DueItem> Items(int days = 60);

    TempRegister reg;
};
