// The handwriting pad's undo files: TempFolder + "DrawTemp" + number + ".png", the six newest kept.
#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tw::inserts {

// Numbers the snapshots, writes one after every stroke, finds the one an undo goes back to and
// deletes what is no longer kept. Only files this pad wrote are ever read back: a file of the
// same name left in the folder by anything else is never taken for one of ours.
class HandwritingSnapshots {
public:
    static constexpr int Kept = 6;

    // folder ends with a separator (TempFolder).
    explicit HandwritingSnapshots(QString folder);

    QString folder() const { return m_folder; }
    QString path(qint32 number) const;
    qint32 counter() const { return m_counter; } // SnapshotCounter: the newest number

    // After a release: counts up, deletes the snapshot six below the new number, and writes the
    // area as a 24-bit opaque PNG. False when the file could not be written (the number is
    // still used, so the numbering stays in step with the strokes).
    bool write(const QImage& area);

    // What an undo finds one step back.
    enum class Previous {
        Nothing,    // the step back is the empty area: none was written since it was empty
        Found,      // the snapshot of the step back
        Unreadable, // it should be there but was never written, vanished or is damaged
    };
    struct Step {
        Previous previous = Previous::Nothing;
        QImage image; // Found: the step back's pixels, of the area's size
    };
    // Reads the snapshot one step back, changing nothing. `areaSize` is the size a snapshot of
    // this pad has; a file of another size counts as damaged.
    Step previous(const QSize& areaSize) const;

    // Goes one step back after previous() said Found or Nothing: deletes the newest snapshot and
    // counts down; with Nothing the area counts as empty from then on.
    void stepBack(Previous previous);

    // Deletes the snapshots numbered counter − 5 … counter that exist (closing the pad).
    void deleteKept();

private:
    QString m_folder;
    qint32 m_counter = 0;
    // No snapshot at or below this number belongs to the current drawing: below it they were
    // deleted as older than the six newest, or the area was empty at that number.
    qint32 m_floor = 0;
};

} // namespace tw::inserts
