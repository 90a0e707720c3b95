// Offering an earlier run's unsaved work back at start-up, and telling the user what became of it.
#pragma once

#include <QString>

namespace tw::document {
class AutoRecovery;
class Session;
struct RecoveredWork;
} // namespace tw::document

namespace tw::app {

inline const QString kRecoveryTitle = QStringLiteral("作業の復元");
inline const QString kRecoveryQuestion = QStringLiteral("前回、保存されずに終了した作業があります。復元しますか？");

enum class RecoveryOutcome {
    NothingFound,
    Restored,   // はい: the work is back, unsaved as it was
    Kept,       // いいえ: kept until the next save; the user was told where
    NotRestored, // はい, but it could not be read back: kept, and the user was told where
    CutShort     // the program ended while it asked: the work stays to be offered at the next start
};

// Looks for work an earlier run left unsaved (a crash, a kill, a power loss) and asks whether to
// restore it. はい brings back the overlay, the form image, the open file's name and which of them
// were unsaved; いいえ keeps the work until the next save and says where it is. Older sets found
// beside the newest are kept the same way.
RecoveryOutcome offerRecoveredWork(document::Session& session, document::AutoRecovery& recovery);

// Puts recovered work into the session and onto the page, as opening it would, but with its own
// name and unsaved state. False, with the reason, when its form image cannot be put back; the
// session is then unchanged.
bool restoreRecoveredWork(document::Session& session, const document::RecoveredWork& work, QString* error);

// Tells the user that unsaved work could not be written to the recovery folder, and that nothing
// of the document is lost.
void tellRecoveryWriteFailed(document::Session& session, const QString& folder, const QString& reason);

} // namespace tw::app
