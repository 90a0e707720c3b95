/*
 * Checks which menu entries and buttons are enabled as a document's overlay or form image comes
 * and goes. The tests begin with reset() and call the group helpers, and the first two compare the
 * whole list of enabled ids, so a command switched by mistake fails like one forgotten. The last
 * test counts the change signals instead.
 */
#include "document/CommandState.h"

#include <gtest/gtest.h>

using namespace tw::document;
using namespace tw::document::CommandId;

namespace {

// enabledIds walks this list, so expected lists must keep its order, and a command missing here
// goes unnoticed.
const QStringList kAll{MenuNew,          MenuSaveFormImage, MenuClearFormImage, MenuFormScale,   MenuFormAdjust,
                       MenuSaveOverlay,  MenuEraseOverlay,  ButtonNew,          ButtonFormAdjust, ButtonSaveFormImage,
                       ButtonClearFormImage, ButtonSaveOverlay, ButtonEraseOverlay};

QStringList enabledIds(const CommandState& state)
{
    QStringList ids;
    for (const QString& id : kAll) {
        if (state.isEnabled(id))
            ids << id;
    }
    return ids;
}

} // namespace

TEST(CommandState, ResetLeavesOnlyTheNewButton)
{
    CommandState s;
    s.reset();
    EXPECT_EQ(enabledIds(s), QStringList{ButtonNew});
}

TEST(CommandState, EachHelperSwitchesItsGroup)
{
    CommandState s;
    s.reset();
    s.enableOverlayCommands();
    EXPECT_EQ(enabledIds(s), (QStringList{MenuNew, MenuSaveOverlay, MenuEraseOverlay, ButtonNew, ButtonSaveOverlay,
                                          ButtonEraseOverlay}));
    // Back to the start, because the helpers add to what is already enabled.
    s.reset();
    s.enableFormImageCommands();
    EXPECT_EQ(enabledIds(s), (QStringList{MenuNew, MenuSaveFormImage, MenuClearFormImage, MenuFormScale, MenuFormAdjust,
                                          ButtonNew, ButtonFormAdjust, ButtonSaveFormImage, ButtonClearFormImage}));
    s.enableOverlayCommands();
    s.disableOverlayCommands();
    // The form image commands and New stay; only the overlay's save and erase go.
    EXPECT_EQ(enabledIds(s), (QStringList{MenuNew, MenuSaveFormImage, MenuClearFormImage, MenuFormScale, MenuFormAdjust,
                                          ButtonNew, ButtonFormAdjust, ButtonSaveFormImage, ButtonClearFormImage}));
}

TEST(CommandState, ChangesAreSignalledOnce)
{
    CommandState s;
    s.reset();
    int changes = 0;
    // Connected after reset(), whose own changes are not to be counted.
    QObject::connect(&s, &CommandState::enabledChanged, [&] { ++changes; });
    s.enableOverlayCommands();
    // The five are MenuNew and the overlay's save and erase, each as menu entry and button. A
    // second call changes nothing and signals nothing.
    EXPECT_EQ(changes, 5); // New button was already on
    s.enableOverlayCommands();
    EXPECT_EQ(changes, 5);
}
