#include "battle/turns/HiddenBattleWindow.h"

#include "app/MainWindow.h"

bool HiddenBattleWindow::Create(MainWindow* parent) {
    m_main = parent;
    return CreateMessageWindow(parent != nullptr ? parent->Handle() : 0);
}
