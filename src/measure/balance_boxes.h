#pragma once
// The two ways the boxes are balanced; the balance operation (balance.h) runs them.

#include "measure_common.h"

namespace zt {

struct BoxSession;

// Every working box: range commands, one broadcast measure command, then each box's
// reply with three tries 5 s apart and three rejects. Sets BalanceTime.
void AllBoxBalance(BoxSession& s, BoxErrors& errors);

// Box jh alone, addressed; BalanceTime stays.
void SingleBoxBalance(BoxSession& s, int jh, BoxErrors& errors);

}  // namespace zt
