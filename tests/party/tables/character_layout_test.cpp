/*
 * Checks that character and squad records read each listed field from its fixed byte offset and
 * encode back to the same bytes, by passing field lists to layout::ExpectLayout.
 */
#include <gtest/gtest.h>

#include "party/tables/CharacterRecord.h"
#include "party/tables/SquadTable.h"
#include "tests/party/tables/RecordLayout.h"

namespace {

TEST(CharacterRecordLayout, EveryFieldLiesAtItsOffset) {
    using R = CharacterRecord;
    // Arrays are checked at their first and last element, which also fixes the step between them:
    // levels go from 5 to 10 in single bytes, experience from 12 to 22 in pairs. Bytes not listed,
    // such as 11, are covered by the encoding comparison alone.
    std::vector<layout::Field<R>> fields = {
        FIELD(R, face, 0),
        FIELD(R, name, 1),
        FIELD(R, gender, 2),
        FIELD(R, type, 3),
        FIELD(R, kind, 4),
        FIELD(R, affinity, 36),
        FIELD(R, emotion, 37),
        FIELD(R, sensitivity, 38),
        FIELD(R, withdrawn, 40),
        FIELD(R, joined, 44),
        FIELD(R, partner, 48),
        FIELD(R, destroyed, 49),
        FIELD(R, destroyedToo, 50),
        FIELD(R, enemy, 52),
        FIELD(R, reserved56, 56),
        FIELD(R, growthCard, 58),
        FIELD(R, teacher, 59),
        FIELD(R, growthItem, 60),
        FIELD(R, builtInValue, 61),
        ELEMENT(R, levels, 0, 5),
        ELEMENT(R, levels, 5, 10),
        ELEMENT(R, experience, 0, 12),
        ELEMENT(R, experience, 5, 22),
        ELEMENT(R, pendingExperience, 0, 24),
        ELEMENT(R, pendingExperience, 5, 34),
    };
    layout::ExpectLayout<R>(fields);
}

TEST(SquadRecordLayout, EveryFieldLiesAtItsOffset) {
    using R = SquadRecord;
    // The sixteen members take one byte each, from 17 to 32.
    layout::ExpectLayout<R>({
        FIELD(R, notInPlay, 0),
        FIELD(R, carried4, 4),
        FIELD(R, carried5, 5),
        FIELD(R, missionRow, 6),
        FIELD(R, wait, 7),
        FIELD(R, carried8, 8),
        FIELD(R, concealedArrival, 12),
        FIELD(R, startPoint, 16),
        ELEMENT(R, members, 0, 17),
        ELEMENT(R, members, 15, 32),
    });
}

}  // namespace
