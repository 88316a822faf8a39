#pragma once
// The documents the report tests start from, on the current test database, with the clerk
// at work (SignIn::clerk and MasterData::write).
namespace ReportFixtures {
// S001 (weekly, the letterhead 佳禾蔬果行) and S002 (monthly); receipts of March 2024, one
// of them nullified, one beyond eight digits.
bool receipts();
// C001 (monthly) and C002; deliveries of May 2024, one nullified.
bool deliveries();
// Two boxed products with 0.4 in stock at cost 1, one of them of a supplier and category
// that have no rows; a catty product received 12.5 catties at cost 100, adjusted by -0.5
// (and by a nullified adjustment that counts nowhere).
bool stock();
// Open orders of two customers for S001's products and one of S002's; a delivered order
// and a nullified one.
bool orders();
// Three customers (two of the same sort order) ordering S001's cabbage and apples; 10
// catties of cabbage and 3 boxes of apples in stock; S002 supplies a product nobody ordered.
bool demand();
}  // namespace ReportFixtures
