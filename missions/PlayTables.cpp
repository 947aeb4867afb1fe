// The fixed tables of the play and win screens.

#include <array>

#include "missions/PlayCommon.h"

namespace game::missions {

namespace {

// Consecutive locks lie 57 units apart along the drawn path of each panel frame.
const std::array<LockLayout, 5> kLayouts = {{
    {1, {{135, 605}, {135, 548}, {135, 491}, {135, 434}, {135, 377}}},
    {2, {{135, 663}, {135, 606}, {135, 549}, {135, 492}, {135, 435}, {135, 378}, {135, 321}}},
    {3,
     {{135, 663},
      {135, 606},
      {192, 606},
      {192, 549},
      {135, 549},
      {135, 492},
      {135, 435},
      {78, 435},
      {78, 378},
      {135, 378},
      {135, 321}}},
    {4,
     {{135, 663},
      {78, 663},
      {78, 606},
      {78, 549},
      {135, 549},
      {135, 606},
      {192, 606},
      {192, 549},
      {192, 492},
      {135, 492},
      {78, 492},
      {78, 435},
      {135, 435},
      {192, 435},
      {192, 378},
      {135, 378},
      {135, 321}}},
    {5, {{221, 671}, {164, 671}, {107, 671}, {50, 671},  {50, 614},  {50, 557},
         {107, 557}, {107, 614}, {164, 614}, {221, 614}, {221, 557}, {164, 557},
         {164, 500}, {107, 500}, {50, 500},  {50, 443},  {107, 443}, {164, 443},
         {221, 443}, {221, 386}, {164, 386}, {107, 386}, {107, 329}}},
}};

// The place of a mission within its block of five, 0 to 4, for any number.
int placeInBlock(int missionNumber) {
  return ((missionNumber - 1) % 5 + 5) % 5;
}

}  // namespace

const LockLayout& lockLayoutOf(int missionNumber) {
  return kLayouts[static_cast<std::size_t>(placeInBlock(missionNumber))];
}

std::string difficultyOf(int missionNumber) {
  if (missionNumber <= 5) return "Easy";
  if (missionNumber <= 10) return "Medium";
  return "Hard";
}

std::string unlockLabelOf(int missionNumber, const std::string& operation) {
  if (missionNumber == 15) return "Watch" + operation;
  if (missionNumber == 5 || missionNumber == 10)
    return "Uniform" + operation + std::to_string(missionNumber);
  return "Unlock" + std::to_string(missionNumber);
}

}  // namespace game::missions
