/*
 * Routes the rules' calls for animations, arrivals and the two sides' turns to the windows held by
 * the main window. Each lambda keeps only the main window's pointer and looks the target window up
 * again when called, so closing one window turns its entries into no-ops. Disconnecting clears the
 * shared services table.
 */
#include "battle/turns/BattleWindowServices.h"

#include "app/MainWindow.h"
#include "battle/rules/BattleServices.h"
#include "battle/turns/AnimationWindow.h"
#include "battle/turns/ArriveWindow.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerWindow.h"

void ConnectBattleWindows(MainWindow& window) {
    BattleServices& s = TheBattleServices();
    // The main window must outlive the connection, since this pointer is used without a check.
    MainWindow* w = &window;
    // An entry is set only if its window exists now; a window created later needs another call to
    // be connected.
    if (window.m_animation) {
        s.playAnimation = [w](int x, int y, UnitRecord* unit, int id, int delay, int sound) {
            if (w->m_animation) w->m_animation->Play(x, y, unit, id, static_cast<std::uint8_t>(delay), sound);
        };
        s.waitAllAnimations = [w] {
            if (w->m_animation) w->m_animation->WaitAll();
        };
    }
    if (window.m_arriveWindow) {
        s.fastForward = [w](int side) {
            if (w->m_arriveWindow) w->m_arriveWindow->FastForward(side);
        };
        // With the arrival window gone the caller gets -1 in place of its answer.
        s.advanceTurn = [w](int side) { return w->m_arriveWindow ? w->m_arriveWindow->AdvanceTurn(side) : -1; };
        s.startArrivals = [w] {
            if (w->m_arriveWindow) w->m_arriveWindow->Start();
        };
        s.placeEnemyArrivals = [w] {
            if (w->m_arriveWindow) w->m_arriveWindow->PlaceEnemyArrivals();
        };
    }
    if (window.m_playerWindow) {
        s.startPlayerTurn = [w] {
            if (w->m_playerWindow) w->m_playerWindow->StartTurn();
        };
    }
    if (window.m_enemyWindow) {
        s.startEnemyPhase = [w] {
            if (w->m_enemyWindow) w->m_enemyWindow->StartPhase();
        };
    }
}

void DisconnectBattleWindows() {
    BattleServices& s = TheBattleServices();
    s.playAnimation = nullptr;
    s.waitAllAnimations = nullptr;
    s.fastForward = nullptr;
    s.advanceTurn = nullptr;
    s.startArrivals = nullptr;
    s.placeEnemyArrivals = nullptr;
    s.startPlayerTurn = nullptr;
    s.startEnemyPhase = nullptr;
}
