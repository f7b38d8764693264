#pragma once
// GIndexUnit: the unit that collects a document's index while the job body runs (the job's index
// target points at its entries) and can print them with GPrintUnit::PrintIndex.

#include "gprintunit.h"

class GIndexUnit : public GPrintUnit {
public:
    explicit GIndexUnit(GPrintJob& job) : GPrintUnit(job) {}
    IndexList& Entries() { return entries_; }

private:
    IndexList entries_;
};
