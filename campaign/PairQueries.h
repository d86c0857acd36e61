// Which member of a pair a CharacterTable row is, and the other member.
#pragma once

// Kind 0 or 1.
bool IsKnightRow(int row);
// Kind 2.
bool IsPartnerRow(int row);
// A knight's partner; a partner's knight (the lowest knight row naming it); 0 for row 0, a
// row outside the table, a teacher, a spare or a member without a pair.
int PartnerOfRow(int row);
