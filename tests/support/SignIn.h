#pragma once
// The run state of a clerk signed in on a workstation of the usual set-up: four-character
// codes, quantities to two decimals, whole amounts, the catty as the default unit.
namespace SignIn {
void clerk();
}  // namespace SignIn
