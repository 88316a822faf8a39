#pragma once
// The four document layouts: the customer quotation, the customer order, the delivery order
// and the goods receipt. Each call gives a fresh layout with its design texts; the print
// fills the heading labels on it.
#include "domain/print/ReportLayout.h"

namespace drpOR {

// Every layout stores these margins: left 580, right 500, top 1440, bottom 1300. With the
// widest report (10776) the printed width is 11856 twips, inside A4's 11906.
constexpr int kLeftMargin = 580;
constexpr int kRightMargin = 500;
constexpr int kTopMargin = 1440;
constexpr int kBottomMargin = 1300;
// The customer order and the goods receipt print with a top and a bottom margin of 600,
// which gives their long line lists more rows per page without widening the print.
constexpr int kShortMargin = 600;

Report::Layout CustomerQuote();  // drpOR_CustomerQuote
Report::Layout CustomerOrder();  // drpOR_CustomerOrder
Report::Layout OutOrder();       // drpOR_OutOrder
Report::Layout InStock();        // drpOR_InStock

}  // namespace drpOR
