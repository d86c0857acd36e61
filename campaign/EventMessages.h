// The event message player: the characters of a battle speak the lines of one event of the
// scenario's message text ("data\M%02d_mes.txt"), each line in the standard message window
// with the face of its speaker.
//
// The text is a list of blocks. A block starts with a line whose first field is "T" (either
// case) and the event number, "T12"; its lines follow up to the first blank line. A line is
//     speaker,character,textNo,name[,extra]
// where the speaker is empty (the character is then the CharacterTable row in the second
// field) or a role word: "cmd_k"/"cmd_p" the partner/knight of the unit the caller names,
// "s_mem_k"/"s_mem_p" the lowest partner/knight row and "l_mem_k"/"l_mem_p" the highest among
// the members of squads 1-3 on the map. The text shown is message-file text
// textNo + 150 + 256 x CurrentScenario + offset, the offset being the partner's row - 17 or
// the knight's row - 1 for a role word (0 otherwise). The name plate holds up to seven bytes.
// The fifth field picks the extra text that fills the line's "%s" when the caller passes any.
#pragma once

#include <span>
#include <string>

struct UnitRecord;

// Plays event `event`. Every message window gets the window value (0 taken as 1); the unit
// (may be null) speaks for "cmd_k" and "cmd_p". A window answering 5 stops the playback after
// its line. Malformed lines are shown as "MessageError" lines instead. Returns the result of
// the last message window.
int PlayEventMessages(int event, int windowValue, UnitRecord* unit, std::span<const std::string> texts = {});

// The name plate's text: at most seven bytes, never half a two-byte character.
std::string NamePlate(const std::string& name);

// The line's text with the first "%s" replaced by the extra text and "%%" by "%"; nothing
// else in the text is read as a format.
std::string FillExtraText(const std::string& text, const std::string& extra);
