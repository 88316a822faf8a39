#pragma once
// modSystem, the program-wide module, by its pieces:
//   core/shell/RunState.h              the run's values: date format, catalog, provider,
//                                      server address, the signed-in user, ErrText
//   core/errors/ErrorReport.h          the error report: its text, its dialog, PaddedContext
//   core/database/StepRunner.h         ShowErrorReport by the open transaction, the step
//                                      runner and RunTransaction
//   core/settings/WorkstationSettings.h ReadRegistryValue: the workstation's stored settings
//   core/security/Passwords.h          EncodePassword, HashPassword, VerifyPassword
// Include this header for the whole module, or a piece for what it holds.
#include "core/database/StepRunner.h"
#include "core/errors/ErrorReport.h"
#include "core/security/Passwords.h"
#include "core/settings/WorkstationSettings.h"
#include "core/shell/RunState.h"
