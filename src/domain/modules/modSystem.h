#pragma once
// modSystem, the program-wide module, by its pieces:
//   base/run/RunState.h                 the run's values: date format, catalog, provider,
//                                       server address, the signed-in user, ErrText
//   base/errors/ErrorReport.h           the error report: its text, its dialog, PaddedContext
//   data/database/StepRunner.h          ShowErrorReport by the open transaction, the step
//                                       runner and RunTransaction
//   base/settings/WorkstationSettings.h ReadRegistryValue: the workstation's stored settings
//   domain/security/Passwords.h         EncodePassword, HashPassword, VerifyPassword
// Include this header for the whole module, or a piece for what it holds.
#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "data/database/StepRunner.h"
#include "domain/security/Passwords.h"
