#pragma once
// The text the overhead panel sends the server on every tick of its systems
// cycle: "#OVHDsd1@", "#OVHDsd2@", "#OVHDewd@", "#OVHDkeys@" and
// "#OVHDelec@", back to back. Each record is its keyword, its fields each
// followed by "@", and "fin#". Fields are booleans ("-1"/"0"), integers, or
// reals rounded half to even and written as integers, so no decimal separator
// ever appears. The field lists are in the builders, one line per field; those of the two records
// the displays read are in common/wire/overhead_records.h with their readers.

#include "clients/overhead/overhead_state.h"

#include <string>

namespace overhead {

// Each appends its record to `out`.
void buildOvhdSd1(const OverheadState& s, std::string& out);
void buildOvhdSd2(const OverheadState& s, std::string& out);
void buildOvhdEwd(const OverheadState& s, std::string& out);
void buildOvhdKeys(const OverheadState& s, std::string& out);
void buildOvhdElec(const OverheadState& s, std::string& out);

// The five records in their order; `out` is replaced (its storage reused).
void BuildOverheadFrame(const OverheadState& s, std::string& out);
std::string BuildOverheadFrame(const OverheadState& s);

} // namespace overhead
