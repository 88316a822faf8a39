#pragma once
// modSystem_ZORIV, the firm's own run-wide module, by its pieces:
//   core/shell/RunState.h               the firm's settings for the run: rounding, code
//                                       lengths, the default unit, the catty separator
//   core/lookups/CattyTael.h            catty/tael text: ConvertCattyTaelToCatty,
//                                       ConvertCattyToCattyTael, ParseQty, FormatQty
//   core/lookups/SettlementPeriods.h    GetPeriodStartDate, GetPeriodEndDate, ParseDateText
//   core/settings/WorkstationSettings.h the workstation's server address, last user and limits
// Include this header for the whole module, or a piece for what it holds.
#include "core/lookups/CattyTael.h"
#include "core/lookups/SettlementPeriods.h"
#include "core/settings/WorkstationSettings.h"
#include "core/shell/RunState.h"
