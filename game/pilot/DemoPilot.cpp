#include "game/pilot/DemoPilot.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace Skyrend::Demo {
using namespace PlayField;

namespace {

constexpr int kCell = 16;
constexpr int kStepPerFrame = kShipSpeed * kUpdatesPerStep;
constexpr int kLookAhead = 96;  // how far above the ship an enemy counts as a threat
constexpr int kReach = 200;     // enemies above this line are left alone

// How close the nearest threat to a ship at column x comes (larger is safer).
int Safety(const std::vector<WorldCell>& cells, int x, int y) {
    int nearest = kLookAhead + kCell;
    for (const WorldCell& cell : cells) {
        // Butterflies step sideways and flies can drop fast: keep a cell's width of margin.
        const bool overlaps = cell.x - kCell <= x && x < cell.x + 2 * kCell;
        const int above = y - cell.y;
        if (overlaps && above > -kCell && above <= kLookAhead) {
            nearest = std::min(nearest, std::max(above, 0));
        }
    }
    return nearest;
}

}  // namespace

InputFrame DemoPilot::Decide(const IWorldView* world) {
    const std::int32_t phase = world != nullptr ? world->GetPhase() : IWorldView::kNoState;
    if (phase != phase_) {
        phase_ = phase;
        framesInPhase_ = 0;
    }
    ++framesInPhase_;

    InputFrame next;
    next.mouse = last_.mouse;
    const bool mayPress = phase == IWorldView::kTitle ||
                          (phase == IWorldView::kGameOver && world->CanLeaveGameOver());
    if (mayPress && framesInPhase_ % kPressInterval == 0) {
        next.held.set(Vantor::Keys::kFire);
    } else if (phase == IWorldView::kPlaying) {
        next = Play(*world, last_);
    }
    if (next.Held(Vantor::Keys::kFire) && !last_.Held(Vantor::Keys::kFire)) {
        next.pressed.set(Vantor::Keys::kFire);
    }
    last_ = next;
    return next;
}

InputFrame DemoPilot::Play(const IWorldView& world, const InputFrame& previous) {
    InputFrame next;
    next.mouse = previous.mouse;
    std::int32_t shipX = 0, shipY = 0;
    if (!world.GetShip(shipX, shipY)) {
        return next;
    }
    std::vector<WorldCell> cells;
    const std::int32_t count = world.GetEnemyCellCount();
    for (std::int32_t i = 0; i < count; ++i) {
        WorldCell cell;
        if (world.GetEnemyCell(i, cell)) {
            cells.push_back(cell);
        }
    }

    // Aim at the lowest enemy cell that can be destroyed and has come down far enough (so that
    // a demo shows them falling); the aim point lands in a cell when the mouse is at its
    // centre.
    const WorldCell* target = nullptr;
    for (const WorldCell& cell : cells) {
        if (cell.flashing != 0 || cell.hitPoints == -1 || cell.y < kReach || cell.y > shipY) {
            continue;
        }
        if (target == nullptr || cell.y > target->y ||
            (cell.y == target->y && std::abs(cell.x - shipX) < std::abs(target->x - shipX))) {
            target = &cell;
        }
    }
    if (target != nullptr) {
        next.mouse.x = target->x + kCell / 2;
        next.mouse.y = target->y + kCell / 2;
        next.held.set(Vantor::Keys::kFire);
    }

    // Move to the safest of staying, left and right, judged one frame ahead and then further
    // along the same way; among equals stay, or drift home when nothing threatens.
    const auto clamp = [](int x) { return std::clamp(x, kShipLeft, kShipRight); };
    const auto outlook = [&](int direction) {
        std::array<int, 3> safety{};
        for (int k = 0; k < 3; ++k) {
            safety[static_cast<std::size_t>(k)] =
                Safety(cells, clamp(shipX + direction * kStepPerFrame * (k + 1)), shipY);
        }
        return safety;
    };
    const int home = shipX < kShipStartX ? 1 : -1;
    struct Choice {
        int direction;
        std::array<int, 3> safety;
    };
    const Choice choices[] = {{0, outlook(0)}, {home, outlook(home)}, {-home, outlook(-home)}};
    const Choice* best = &choices[0];
    for (const Choice& choice : choices) {
        const int x = shipX + choice.direction * kStepPerFrame;
        if (x >= kShipLeft && x <= kShipRight && choice.safety > best->safety) {
            best = &choice;
        }
    }
    if (best == &choices[0] && shipX != kShipStartX && choices[0].safety[0] > kLookAhead &&
        choices[1].safety[0] > kLookAhead) {
        best = &choices[1];
    }
    if (best->direction != 0) {
        next.held.set(best->direction > 0 ? Vantor::Keys::kRight : Vantor::Keys::kLeft);
    }
    if (shipY < kShipBottom) {
        next.held.set(Vantor::Keys::kDown);
    }
    return next;
}

}  // namespace Skyrend::Demo
