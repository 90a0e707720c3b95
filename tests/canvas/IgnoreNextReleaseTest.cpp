// The release that ends a double-click in an open command's file dialog is not taken as a click on the page.
#include "CanvasFixture.h"

#include "app/FormImageCommands.h"
#include "app/OverlayCommands.h"

using namespace tw;

namespace {
class IgnoreNextRelease : public CanvasFixture {};
} // namespace

TEST_F(IgnoreNextRelease, TheReleaseAfterAnOpenDialogIsIgnoredUntilTheNextPress)
{
    for (auto open : {&app::OpenOverlay, &app::OpenFormImage}) {
        session->toolMode = 14; // check marks: a release there switches to move mode
        open(*session);          // the dialog is cancelled (no file queued)
        release({3000, 3000});
        EXPECT_EQ(session->toolMode, 14);
        EXPECT_EQ(session->overlay.figures().count(), 0);

        click({3000, 3000}); // a real click puts a mark down and ends in move mode
        EXPECT_EQ(session->toolMode, 15);
        session->overlay.figures().remove(0);
    }
}
