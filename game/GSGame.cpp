/*
 * Runs and draws one round of a shooting game in which everything on screen is a unit in one list,
 * with a separate pointer to the ship until it is hit. Each update moves the ship, resolves the
 * laser, spawns enemies by the current phase and then walks the list, erasing units marked dead
 * and moving the others. Units are only marked elsewhere, so pointers into the list hold until
 * that walk. Init has to set up the list and the ship pointer before the first update. Losing the
 * ship turns the same update into the game over countdown, while frame updates handle only
 * quitting and pausing.
 */
#include "game/GSGame.h"

#include <vector>

#include "core/StateRegistry.h"
#include "foundation/text/TextFormat.h"
#include "game/GameContext.h"
#include "game/PlayField.h"
#include "game/Random.h"
#include "plugins/contracts/XInput.h"

namespace {

using Skyrend::Random;

// Initialising this constant registers the state's factory before main code asks for it; the value
// itself is not read.
[[maybe_unused]] const bool registered = Tamb::Gamebase::StateRegistry().Register(
    CGSGame::kName, [] { return std::unique_ptr<Tamb::ICloneAble>(std::make_unique<CGSGame>()); },
    true);

constexpr int kBottom = 488;  // a unit at or below this line has left the screen

// Used for both laser hits and ship collisions. A new unit type counts as an enemy unless it is
// excluded here.
bool IsEnemySide(const Unit& unit) {
    return unit.type != Unit::kPlayer && unit.type != Unit::kExplosion && unit.type != Unit::kSpark;
}

}  // namespace

// Returns a fresh round under the same class name; score, units and progress of this object are
// not copied.
std::unique_ptr<Tamb::ICloneAble> CGSGame::Clone() const {
    auto game = std::make_unique<CGSGame>();
    game->SetClassName(kName);
    game->Init();
    return game;
}

void CGSGame::Init() {
    units_.clear();
    units_.push_back(
        MakeUnit(Unit::kPlayer, Skyrend::PlayField::kShipStartX, Skyrend::PlayField::kShipStartY));
    // List elements do not move when others are added or erased, so the pointer holds until the
    // ship itself is erased. PlayerCollision clears it before that happens.
    player_ = &units_.front();
    firing_ = false;
    score_ = 0;
    gameOverTimer_ = 0;
    wave_ = 0;
    waveTick_ = 0;
    spare_ = 0;
    paused_ = false;
    blinkTick_ = 0;
}

void CGSGame::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    // The laser must not keep sounding through the pause.
    if (paused_ && firing_) {
        // With this cleared, the first update after the pause sees a change if fire is still held
        // and starts the sound again.
        firing_ = false;
        if (Skyrend::IGameContext* context = Skyrend::GameContext()) {
            context->StopSound("Player.Shot");
        }
    }
}

bool CGSGame::PressFireShown() const {
    // Once the game over wait has run out, the text is shown for kBlinkUpdates ticks and hidden
    // for as many, starting with shown.
    return player_ == nullptr && gameOverTimer_ >= kGameOverUpdates &&
           (blinkTick_ / kBlinkUpdates) % 2 == 0;
}

// Returns the first match in list order, so older units win where several overlap. Flashing units
// are skipped, which makes them immune to the laser and harmless to the ship for that time.
Unit* CGSGame::EnemyAt(int px, int py, int& cellX, int& cellY) {
    for (Unit& unit : units_) {
        if (IsEnemySide(unit) && !unit.flashing && unit.Hits(px, py, cellX, cellY)) {
            return &unit;
        }
    }
    return nullptr;
}

void CGSGame::LaserHit() {
    int cellX = 0, cellY = 0;
    Unit* unit = EnemyAt(aimX_, aimY_, cellX, cellY);
    if (unit == nullptr) {
        return;
    }
    Skyrend::IGameContext* context = Skyrend::GameContext();
    unit->flashing = 1;
    // The walk later in the same update already takes the first tick off this timer.
    unit->flashTimer = Unit::kFlashUpdates;
    // Appending never moves the other units of a list, so `unit` stays valid.
    units_.push_back(MakeUnit(Unit::kSpark, unit->x + Unit::kCellSize * cellX,
                              unit->y + Unit::kCellSize * cellY));
    if (context != nullptr) {
        context->PlaySound("Hit");
    }
    score_ += 1;

    const std::int32_t group = unit->Tile(cellX, cellY).group;
    for (int i = 0; i < unit->Width(); ++i) {
        for (int j = 0; j < unit->Height(); ++j) {
            tUnitTile& tile = unit->Tile(i, j);
            // Tiles of one group wear down together, whichever of them was hit. A value of -1
            // marks a tile that cannot be worn down; hitting it still scores the single point.
            if (!tile.name.empty() && tile.group == group && tile.hitPoints != -1) {
                --tile.hitPoints;
            }
        }
    }
    // Only the tile that was hit decides whether its whole group breaks.
    if (unit->Tile(cellX, cellY).hitPoints != 0) {
        return;
    }
    if (context != nullptr) {
        context->PlaySound("Explode");
    }
    score_ += 9;
    for (int i = 0; i < unit->Width(); ++i) {
        for (int j = 0; j < unit->Height(); ++j) {
            tUnitTile& tile = unit->Tile(i, j);
            if (!tile.name.empty() && tile.group == group) {
                // An empty name means an empty cell, so the group disappears while the rest of the
                // unit stays.
                tile.name.clear();
                units_.push_back(MakeUnit(Unit::kExplosion, unit->x + Unit::kCellSize * i,
                                          unit->y + Unit::kCellSize * j));
            }
        }
    }
    if (!unit->HasCells()) {
        unit->dead = 1;
        // Bonuses come on top of the 1 for the hit and 9 for the group: the final hit on a
        // butterfly brings 50 in all, and on a missile 250.
        if (unit->type == Unit::kButterfly) {
            score_ += 40;
        } else if (unit->type == Unit::kMissile) {
            score_ += 240;
        }
    }
}

// Called twice per update, after the ship has moved and after the enemies have. Clearing the ship
// pointer ensures that the explosion, sound and score offer happen once.
void CGSGame::PlayerCollision() {
    if (player_ == nullptr) {
        return;
    }
    int cellX = 0, cellY = 0;
    if (EnemyAt(player_->x, player_->y, cellX, cellY) == nullptr) {
        return;
    }
    units_.push_back(MakeUnit(Unit::kExplosion, player_->x, player_->y));
    // The unit stays in the list until the next walk erases it, so the pointer must be dropped
    // now.
    player_->dead = 1;
    player_ = nullptr;
    if (Skyrend::IGameContext* context = Skyrend::GameContext()) {
        context->PlaySound("Player.Explode");
        // The score is final here: points need a firing ship, and this update's laser hit has
        // already been counted.
        context->OfferScore(score_);
    }
}

void CGSGame::Spawn(Try kind) {
    struct Rule {
        int threshold;  // spawns when r() mod 100 is above it
        Unit::Type type;
        int columns;
        int y;
    };
    // Indexed by the value of Try, so the rows must keep the order of its enumerators.
    static constexpr Rule kRules[] = {
        {96, Unit::kFly, 39, -24},
        {97, Unit::kButterfly, 38, -24},
        {98, Unit::kBar, 34, -24},
        {95, Unit::kMissile, 39, -120},
    };
    const Rule& rule = kRules[static_cast<int>(kind)];
    // A threshold of 96 lets remainders 97 to 99 through, three in a hundred; the bar's 98 leaves
    // only 99.
    if (Random() % 100 > rule.threshold) {
        // Columns are 16 pixels wide and start at 8, so 39 of them give 8 to 616 and the bar's 34
        // end at 536.
        const int x = 16 * (Random() % rule.columns) + 8;
        units_.push_back(MakeUnit(rule.type, x, rule.y));
    }
}

void CGSGame::MoveUnit(Unit& unit) {
    auto leaves = [&unit] {
        // Only marks the unit; the next update's walk erases it.
        if (unit.y >= kBottom) {
            unit.dead = 1;
        }
    };
    switch (unit.type) {
        case Unit::kFly:
            if (Random() % 100 > 90) {
                unit.y += 16;
            }
            leaves();
            break;
        case Unit::kExplosion:
            // Each picture lasts four updates and rises 32 pixels, at counts 1 and 3. Picture
            // names count from 1, so frame 1 shows "Explosion.2", and reaching frame 4 ends the
            // unit.
            ++unit.counter;
            if (unit.counter % 2 == 1) {
                unit.y -= 16;
            }
            if (unit.counter == 4) {
                ++unit.frame;
                unit.counter = 0;
                if (unit.frame >= 4) {
                    unit.dead = 1;
                } else {
                    unit.SetAllNames(Tamb::Strings::FormatText("Explosion.%1%", unit.frame + 1));
                }
            }
            break;
        case Unit::kButterfly:
            // One cycle of 24 updates falls eight steps, 128 pixels, and sways 48 pixels right and
            // back again, so there is no sideways drift.
            unit.counter = (unit.counter + 1) % 24;
            if (unit.counter % 3 == 0) {
                unit.y += 16;
            }
            if (unit.counter == 2 || unit.counter == 4 || unit.counter == 8) {
                unit.x += 16;
            }
            if (unit.counter == 14 || unit.counter == 16 || unit.counter == 20) {
                unit.x -= 16;
            }
            leaves();
            break;
        case Unit::kSpark:
            ++unit.counter;
            unit.y -= 16;
            if (unit.counter >= 5) {
                unit.dead = 1;
            }
            break;
        case Unit::kBar:
            ++unit.counter;
            if (unit.counter % 16 == 0) {
                unit.y += 16;
            }
            leaves();
            break;
        case Unit::kMissile:
            ++unit.counter;
            if (unit.counter % 4 == 0) {
                unit.y += 16;
            }
            leaves();
            break;
        default:
            break;
    }
}

void CGSGame::Update() {
    using Vantor::Keys::kDown;
    using Vantor::Keys::kFire;
    using Vantor::Keys::kLeft;
    using Vantor::Keys::kRight;
    using Vantor::Keys::kUp;
    Skyrend::IGameContext* context = Skyrend::GameContext();
    // Leaves before any counter changes, so waves, flashes and the game over wait all stand still
    // during a pause.
    if (paused_) {
        return;
    }
    const bool wasFiring = firing_;
    firing_ = false;

    if (player_ != nullptr && context != nullptr) {
        using namespace Skyrend::PlayField;
        // Limits are tested before the step, so a ship just inside one still moves a full
        // kShipSpeed.
        if (context->KeyHeld(kLeft) && player_->x > kShipLeft)
            player_->x -= kShipSpeed;
        if (context->KeyHeld(kRight) && player_->x < kShipRight)
            player_->x += kShipSpeed;
        if (context->KeyHeld(kUp) && player_->y > kShipTop)
            player_->y -= kShipSpeed;
        if (context->KeyHeld(kDown) && player_->y < kShipBottom)
            player_->y += kShipSpeed;
        if (context->KeyHeld(kFire)) {
            const Platform::POINT mouse = context->Mouse();
            // Snaps the aim to the 16-pixel grid: a mouse at (100, 100) gives cells 5 and 6 and an
            // aim of (96, 96).
            const int cx = (mouse.x - 8) / 16;
            const int cy = (mouse.y + 8) / 16;
            aimX_ = 16 * cx + 16;
            aimY_ = 16 * cy;
            firing_ = true;
            LaserHit();
        }
        PlayerCollision();
    }

    // Phases advance with time alone, whatever the player does and even after the ship is lost.
    if (++waveTick_ >= kUpdatesPerPhase) {
        waveTick_ = 0;
        ++wave_;
    }

    using T = Try;
    // Each entry is a separate roll in every update, so a repeated kind raises its rate: four
    // missile entries mean four independent chances. After the last phase the table starts over.
    static const std::vector<Try> kPhaseTable[kPhases] = {
        {T::Fly},
        {T::Butterfly},
        {T::Fly, T::Butterfly},
        {T::Fly, T::Bar},
        {T::Butterfly, T::Bar},
        {T::Bar, T::Fly, T::Butterfly},
        {T::Fly, T::Missile},
        {T::Butterfly, T::Missile},
        {T::Fly, T::Butterfly, T::Missile},
        {T::Fly, T::Butterfly, T::Bar},
        {T::Fly, T::Butterfly, T::Missile},
        {T::Fly, T::Fly, T::Butterfly, T::Butterfly},
        {T::Missile, T::Missile, T::Missile, T::Missile},
        {T::Fly, T::Bar, T::Bar, T::Bar},
        {T::Missile, T::Missile, T::Missile, T::Bar, T::Bar, T::Bar},
        {T::Missile, T::Missile, T::Missile, T::Bar, T::Bar, T::Bar, T::Butterfly, T::Butterfly,
         T::Butterfly},
    };
    for (Try kind : kPhaseTable[wave_ % kPhases]) {
        Spawn(kind);
    }

    // New units appended during the walk (none are, but the list allows it) are visited too.
    for (auto it = units_.begin(); it != units_.end();) {
        // Tested before moving, so a unit that MoveUnit marks dead stays in the list, and is still
        // drawn, until the next update.
        if (it->dead) {
            it = units_.erase(it);
            continue;
        }
        if (it->flashing && --it->flashTimer <= 0) {
            it->flashing = 0;
        }
        MoveUnit(*it);
        ++it;
    }

    PlayerCollision();

    if (player_ == nullptr) {
        // Fire presses count, and the blinking starts, only after this wait.
        if (gameOverTimer_ < kGameOverUpdates) {
            ++gameOverTimer_;
        } else {
            ++blinkTick_;
            if (context != nullptr && context->KeyPressed(kFire)) {
                context->Post("App.ChangeState", "GSMenu");
            }
        }
    }

    // Acts only on a change, so a held laser does not restart its sound. If the ship is lost while
    // firing, the next update finds the laser off and stops it.
    if (firing_ != wasFiring && context != nullptr) {
        if (firing_) {
            context->StartSound("Player.Shot");
        } else {
            context->StopSound("Player.Shot");
        }
    }
}

void CGSGame::Render(Vantor::X2dRenderer* renderer) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (renderer == nullptr || context == nullptr) {
        return;
    }
    for (const Unit& unit : units_) {
        unit.Draw(renderer);
    }
    // The ship can be lost in the very update in which it fired, which leaves firing_ set without
    // a ship to draw from.
    if (firing_ && player_ != nullptr) {
        const Platform::POINT from{player_->x + 8, player_->y};
        const Platform::POINT to{aimX_, aimY_};
        renderer->DrawLine(from, to, 0xFFFFFFFF);
    }
    Tamb::Interface::IFont* font = context->Font("SkyFont");
    const std::string score = Tamb::Strings::FormatText("SCORE %01:6%", score_);
    renderer->DrawTextCentred(font, 320, 2, score.c_str(), 0xFF00FF00);
    if (player_ == nullptr) {
        renderer->DrawTextCentred(font, 320, 230, "GAME OVER", 0xFFFFFF00);
        const std::string best = Tamb::Strings::FormatText("BEST %01:6%", context->BestScore());
        renderer->DrawTextCentred(font, 320, 254, best.c_str(), 0xFFFFFFFF);
        if (PressFireShown()) {
            renderer->DrawTextCentred(font, 320, 290, "PRESS FIRE", 0xFF00FFFF);
        }
    }
    if (paused_) {
        renderer->DrawTextCentred(font, 320, 200, "PAUSED", 0xFFFFFFFF);
    }
}

void CGSGame::FrameUpdate(float /*elapsed*/) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (context != nullptr && context->KeyPressed(Vantor::Keys::kEscape)) {
        context->Post("App.ShutDown");
    }
    // Once per frame: the press memory kept for the next step would count one press twice
    // when frames come without a step.
    if (context != nullptr && context->KeyPressedThisFrame(Vantor::Keys::kP)) {
        // Also works after game over, where a pause freezes the blinking and keeps Update from
        // reacting to fire.
        SetPaused(!paused_);
    }
}
