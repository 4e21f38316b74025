// The play state ("GSGame"): the ship, the laser, the enemies falling in sixteen phases, the
// score and the game over. Updated 40 times a second; every number below counts updates.
#pragma once

#include <cstdint>
#include <list>

#include "core/GameState.h"
#include "game/Unit.h"
#include "plugins/contracts/X2dRenderer.h"

class CGSGame : public Tamb::Gamebase::IGameState<Vantor::X2dRenderer> {
public:
    static constexpr const char* kName = "GSGame";
    static constexpr int kUpdatesPerPhase = 500;
    static constexpr int kPhases = 16;
    static constexpr int kGameOverUpdates = 100;
    // "PRESS FIRE" after a game over is shown for this many updates, then hidden as long.
    static constexpr int kBlinkUpdates = 20;

    std::unique_ptr<Tamb::ICloneAble> Clone() const override;
    void Init() override;
    void Render(Vantor::X2dRenderer* renderer) override;
    void FrameUpdate(float elapsed) override;
    void Update() override;

    // The laser hits the first enemy under the aim point.
    void LaserHit();
    // Destroys the ship when an enemy covers its top-left corner.
    void PlayerCollision();

    // Read access for tests and the demo pilot.
    const std::list<Unit>& Units() const { return units_; }
    std::list<Unit>& Units() { return units_; }
    Unit* Player() const { return player_; }
    bool Firing() const { return firing_; }
    Platform::POINT AimPoint() const { return {aimX_, aimY_}; }
    std::int32_t Score() const { return score_; }
    std::int32_t GameOverTimer() const { return gameOverTimer_; }
    std::int32_t Wave() const { return wave_; }
    std::int32_t WaveTick() const { return waveTick_; }
    // A paused game neither moves nor spawns; P or a controller's start button toggles it.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    // Whether the blinking "PRESS FIRE" is shown (once fire would return to the title).
    bool PressFireShown() const;
    void SetWave(std::int32_t wave, std::int32_t tick) {
        wave_ = wave;
        waveTick_ = tick;
    }

private:
    enum class Try { Fly, Butterfly, Bar, Missile };
    void Spawn(Try kind);
    void MoveUnit(Unit& unit);
    // The unit, if any, that an enemy-side point test selects (not the ship, an explosion or a
    // spark, not flashing, with a sprite under the point).
    Unit* EnemyAt(int px, int py, int& cellX, int& cellY);

    std::list<Unit> units_;
    Unit* player_ = nullptr;
    bool firing_ = false;
    std::int32_t aimX_ = 0;
    std::int32_t aimY_ = 0;
    std::int32_t score_ = 0;
    std::int32_t gameOverTimer_ = 0;
    std::int32_t wave_ = 0;
    std::int32_t waveTick_ = 0;
    std::int32_t spare_ = 0;
    bool paused_ = false;
    std::int32_t blinkTick_ = 0;  // updates since fire would return to the title
};
