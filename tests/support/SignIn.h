#pragma once
// What start-up and sign-in leave for a run of the document windows: the clerk CLERK (王小明),
// dates as yyyy/mm/dd, codes of four characters, quantities with two decimals, the catty (unit
// 5, "/" between catties and taels) as the default unit. Tests and benchmarks share it.
namespace TestSession {
void signIn();
}
