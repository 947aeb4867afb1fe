// The subtract lists. Empty lists are banks not built yet.

#include "banks/BankLists.h"

namespace game {

const OperationLists& subtractLists() {
  static const OperationLists lists{};
  return lists;
}

}  // namespace game
