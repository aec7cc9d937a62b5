// GameFlow: the controller's ties to the game board.
#include "game/GameFlow.h"

#include "game/GameBoard.h"

GameFlow::GameFlow(PlayState& play, GameBoard& board, Options& options, GameScreen& screen)
    : m_play(play), m_board(board), m_options(options), m_screen(screen) {
    m_board.SetEvents(this);
}

GameFlow::~GameFlow() {
    m_board.SetEvents(nullptr);
}
