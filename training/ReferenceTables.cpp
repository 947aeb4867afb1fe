// The reference tables over the two training pages: a tab strip (ReferenceNav)
// opens the addition sheet (0 to 20) or the multiplication sheet (0 to 12) on
// ReferenceTables; a column header and a row header send a bar each, and the
// indicator with them, to the crossing of the chosen column and row.

#include <array>
#include <vector>

#include "shell/GameRoot.h"
#include "training/TrainingCommon.h"

namespace game {

using platform::Ease;
using platform::Prop;

namespace {

constexpr double kNavClosedY = 38, kNavOpenY = 4;
constexpr double kNavSlideSeconds = 0.25;
constexpr double kTablesOpenX = 0, kTablesClosedX = 1310;
constexpr double kHeaderMoveSeconds = 0.75;
// ReferenceTables and ButtonNav: closed, addition sheet, multiplication sheet.
constexpr int kClosedFrame = 1, kPlusFrame = 2, kMultiplyFrame = 3;

// Where the bars and the indicator go, in the sheet's own coordinates. The steps
// are not even, so every position comes from the table.
const std::vector<double> kPlusColumnX = {86,  145, 204, 263, 322, 381,  440,  499,  558,  617, 676,
                                          735, 794, 853, 912, 971, 1030, 1089, 1147, 1206, 1265};
const std::vector<double> kPlusRowY = {47,  78,  109, 139, 171, 201, 232, 264, 294, 325, 356,
                                       387, 418, 449, 480, 511, 542, 573, 604, 635, 666};
const std::vector<double> kMultiplyColumnBarX = {125, 216, 307, 398,  489,  580, 670,
                                                 761, 852, 943, 1034, 1124, 1216};
// The indicator stands one to the left of the bar on column 0 only.
const std::vector<double> kMultiplyColumnIndicatorX = {124, 216, 307, 398,  489,  580, 670,
                                                       761, 852, 943, 1034, 1124, 1216};
const std::vector<double> kMultiplyRowY = {68,  117, 166, 215, 264, 313, 362,
                                           411, 460, 509, 558, 607, 656};

struct HeaderFamily {
  const char* sheet;
  const char* header;   // header k is <header><k> in the sheet
  const char* handler;  // its handler is <handler><k>Down
  const char* strip;    // frame k + 1 marks header k
  const char* bar;
  const char* indicator;
  Prop axis;
  const std::vector<double>* barAt;
  const std::vector<double>* indicatorAt;
};

// In the order the sheet controls are armed, after the close button.
const std::array<HeaderFamily, 4> kHeaderFamilies = {{
    {"PlusSheet", "PlusVertical", "Vertical", "PlusVerButtons", "MyVertical", "MyIndicator",
     Prop::X, &kPlusColumnX, &kPlusColumnX},
    {"PlusSheet", "PlusHorizontal", "Horizontal", "PlusHorButtons", "MyHorizontal", "MyIndicator",
     Prop::Y, &kPlusRowY, &kPlusRowY},
    {"MultiplySheet", "MultiplyVertical", "MultiplyVertical", "MultiplyVerButtons", "MyVertical2",
     "MyIndicator2", Prop::X, &kMultiplyColumnBarX, &kMultiplyColumnIndicatorX},
    {"MultiplySheet", "MultiplyHorizontal", "MultiplyHorizontal", "MultiplyHorButtons",
     "MyHorizontal2", "MyIndicator2", Prop::Y, &kMultiplyRowY, &kMultiplyRowY},
}};

std::string handlerOf(const HeaderFamily& family, int k) {
  return family.handler + std::to_string(k) + "Down";
}

int headerCount(const HeaderFamily& family) {
  return static_cast<int>(family.barAt->size());
}

}  // namespace

void GameRoot::armReferenceTabs() {
  arm(referenceTab("NavPlus"), "RefPlusDown", [this](const PressEvent& e) { RefPlusDown(e); });
  arm(referenceTab("NavMultiply"), "RefMultiplyDown",
      [this](const PressEvent& e) { RefMultiplyDown(e); });
}

void GameRoot::disarmReferenceTabs() {
  disarm(referenceTab("NavPlus"), "RefPlusDown");
  disarm(referenceTab("NavMultiply"), "RefMultiplyDown");
}

ClipPtr GameRoot::referenceTab(const std::string& name) const {
  return childOf(childOf(ReferenceNav.get(), "ButtonNav"), name);
}

void GameRoot::RefPlusDown(const PressEvent&) {
  openReferenceSheet(kPlusFrame);
}

void GameRoot::RefMultiplyDown(const PressEvent&) {
  openReferenceSheet(kMultiplyFrame);
}

void GameRoot::openReferenceSheet(int frame) {
  fadeOut(MyVoice, 0.5);
  playEffect(MyTwinkleSound);
  platform().tweens.to(
      tweenTo(ReferenceNav.get(), kNavSlideSeconds, {{Prop::Y, kNavOpenY}}, Ease::ExpoInOut));
  if (auto buttons = childOf(ReferenceNav.get(), "ButtonNav")) buttons->gotoAndStop(frame);
  if (ReferenceTables) {
    ReferenceTables->x = kTablesOpenX;
    ReferenceTables->gotoAndStop(frame);
  }
  SetupReferenceSheets();
  if (auto sheet = childOf(ReferenceTables.get(), "PlusSheet"))
    sheet->visible = frame == kPlusFrame;
  if (auto sheet = childOf(ReferenceTables.get(), "MultiplySheet"))
    sheet->visible = frame == kMultiplyFrame;
}

void GameRoot::RefCloseButtonDown(const PressEvent&) {
  playEffect(MyTwinkleSound);
  platform().tweens.to(
      tweenTo(ReferenceNav.get(), kNavSlideSeconds, {{Prop::Y, kNavClosedY}}, Ease::ExpoInOut));
  if (auto buttons = childOf(ReferenceNav.get(), "ButtonNav")) buttons->gotoAndStop(kClosedFrame);
  if (ReferenceTables) ReferenceTables->x = kTablesClosedX;
  disarmReferenceSheets();
  if (ReferenceTables) ReferenceTables->gotoAndStop(kClosedFrame);
}

void GameRoot::SetupReferenceSheets() {
  arm(childOf(ReferenceTables.get(), "CloseButton"), "RefCloseButtonDown",
      [this](const PressEvent& e) { RefCloseButtonDown(e); });
  for (int f = 0; f < static_cast<int>(kHeaderFamilies.size()); ++f) {
    const HeaderFamily& family = kHeaderFamilies[f];
    auto sheet = childOf(ReferenceTables.get(), family.sheet);
    for (int k = 0; k < headerCount(family); ++k)
      arm(childOf(sheet, family.header + std::to_string(k)), handlerOf(family, k),
          [this, f, k](const PressEvent&) { ReferenceHeaderDown(f, k); });
  }
}

void GameRoot::disarmReferenceSheets() {
  disarm(childOf(ReferenceTables.get(), "CloseButton"), "RefCloseButtonDown");
  for (const HeaderFamily& family : kHeaderFamilies) {
    auto sheet = childOf(ReferenceTables.get(), family.sheet);
    for (int k = 0; k < headerCount(family); ++k)
      disarm(childOf(sheet, family.header + std::to_string(k)), handlerOf(family, k));
  }
}

void GameRoot::ReferenceHeaderDown(int f, int k) {
  const HeaderFamily& family = kHeaderFamilies.at(static_cast<std::size_t>(f));
  auto index = static_cast<std::size_t>(k);
  playEffect(MyChirpSound);
  auto sheet = childOf(ReferenceTables.get(), family.sheet);
  if (auto strip = childOf(sheet, family.strip)) strip->gotoAndStop(k + 1);
  auto& tweens = platform().tweens;
  tweens.to(tweenTo(childOf(sheet, family.bar), kHeaderMoveSeconds,
                    {{family.axis, family.barAt->at(index)}}, Ease::ExpoInOut));
  tweens.to(tweenTo(childOf(sheet, family.indicator), kHeaderMoveSeconds,
                    {{family.axis, family.indicatorAt->at(index)}}, Ease::ExpoInOut));
}

}  // namespace game
