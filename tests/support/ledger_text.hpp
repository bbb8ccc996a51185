#pragma once

namespace bnx::testing {

// The header of a ledger as the installer writes it. Spelled out here rather than taken from the core,
// so that a change to the header the core writes fails the tests.
inline constexpr const char* kLedgerHeader =
    "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n";

}  // namespace bnx::testing
