#include "banks/BankLists.h"

namespace game {

ProblemList runsOf(Sign sign, std::initializer_list<OperandRun> rows) {
  ProblemList list;
  for (const OperandRun& row : rows)
    for (int right = row.firstRight; right <= row.lastRight; ++right)
      list.push_back({sign, row.left, right});
  return list;
}

}  // namespace game
