// The answers of modal message boxes. Every box is answered through the main window's one
// m_messageAnswer, and boxes nest (a box's pump can open another). So each waiting box keeps
// what waits below it: when it closes it gives back the waiting state (an inner answer never
// ends an outer box), and a "$c" meant for a lower box is held until the boxes above it close.
#pragma once

// The answer of a box that is still waiting.
inline constexpr int kNoAnswer = 0xFFFF;

// A box on the layer starts waiting: the answer becomes kNoAnswer.
void BeginBoxWait(int& answer, int layer);
// The innermost box stops waiting: returns its answer and leaves in `answer` what the code
// below it waits for (its waiting state, or an answer held for it), or the answer itself when
// nothing below was waiting.
int EndBoxWait(int& answer);
// Answers the box of a layer: at once when no box above that layer waits, else held by the
// lowest box above it until that one closes.
void AnswerLayer(int& answer, int layer, int value);
// Boxes waiting now (tests).
int WaitingBoxCount();
