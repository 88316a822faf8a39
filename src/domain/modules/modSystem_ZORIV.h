#pragma once
// modSystem_ZORIV, the firm's own run-wide module, by its pieces:
//   base/run/RunState.h                 the firm's settings for the run: rounding, code
//                                       lengths, the default unit, the catty separator
//   values/numbers/CattyTael.h          catty/tael text: ConvertCattyTaelToCatty,
//                                       ConvertCattyToCattyTael, ParseQty, FormatQty
//   domain/lookups/SettlementPeriods.h  GetPeriodStartDate, GetPeriodEndDate, ParseDateText
//   base/settings/WorkstationSettings.h the workstation's server address, last user and limits
// Include this header for the whole module, or a piece for what it holds.
#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "domain/lookups/SettlementPeriods.h"
#include "values/numbers/CattyTael.h"
