// The divide lists. Empty lists are banks not built yet.

#include "banks/BankLists.h"

namespace game {

const OperationLists& divideLists() {
  static const OperationLists lists{};
  return lists;
}

}  // namespace game
