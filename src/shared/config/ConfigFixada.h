#pragma once

#include <source_location>

// The settings read once for one unit of work (an order's save, an NFC-e's emission, a table's close): while
// one lives, each key of each branch is read from the database at most once on this thread, and later reads
// of the key take that value instead of asking again (a save asked some eighty times). Any change of CONFIG
// made by the program (any routine, any connection) drops what was read, at once. Scoped to the unit (a
// fraction of a second), so a change saved on another workstation is seen by the next unit; nested units
// share the outermost one's reads. Keys that the workstations change while they work (numbers, markers) are
// always read afresh.
//
// Units made at the same place in the code are of one kind and mostly read the same keys: at a unit's first
// read of a branch, the keys the previous unit of its kind read there come in one statement with it.
namespace pellurix {

class Config_Fixada {
public:
    explicit Config_Fixada(std::source_location onde = std::source_location::current());
    ~Config_Fixada();
    Config_Fixada(const Config_Fixada&) = delete;
    Config_Fixada& operator=(const Config_Fixada&) = delete;
};

} // namespace pellurix
