// ShowHelpPanel: the panel through the help instance, or the reason why not.

#include "kit/help_panel.h"
#include "kit/file_settings.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// A help manager that has the library open but cannot show the panel asked for.
class PanelRefusingDisplay : public tollvane::HeadlessDisplay {
  public:
    // Refusing here forces ShowHelpPanel onto its failure path even when a real help instance
    // exists, while message boxes are still recorded by the base class.
    bool ShowHelpPanel(ULONG) override { return false; }
};

// The function-local static outlives the test body, so the display stays valid for as long as the
// fixture may still refer to it.
PanelRefusingDisplay& RefusingDisplay() {
    static PanelRefusingDisplay display;
    return display;
}

using HelpPanelTest = FrameTest;

TEST_F(HelpPanelTest, ShowsThePanelThroughTheHelpInstance) {
    ASSERT_NE(CreateHelp(), NULLHANDLE);
    ShowHelpPanel(HelpInstance, 6);
    EXPECT_EQ(display_.HelpPanelsShown(), std::vector<ULONG>{6});
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

// The two rounds differ in what is missing: the first passes NULLHANDLE, the second a live
// instance whose panel the display refuses. Each must end in its own text.
TEST_F(HelpPanelTest, ReportsEachFailureInAnErrorBoxOwnedByTheDesktop) {
    struct Case {
        const char* name;
        bool withInstance;
        const char* message;
    };
    for (const Case& c : {Case{"no help instance", false, "Help not available."},
                          Case{"panel not shown", true, "Unable to display Help!"}}) {
        SCOPED_TRACE(c.name);
        PanelRefusingDisplay& display = RefusingDisplay();
        UseDisplay(display);
        const HWND instance = c.withInstance ? CreateHelp() : NULLHANDLE;
        ASSERT_EQ(instance != NULLHANDLE, c.withInstance);

        ShowHelpPanel(instance, 12);

        // Both rounds share one display object, so a count of one in the second round also means
        // that the first round's box is no longer on record.
        ASSERT_EQ(display.MessageBoxes().size(), 1u);
        const tollvane::ShownMessageBox& box = display.MessageBoxes()[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.owner, HWND_DESKTOP);
        EXPECT_EQ(box.style, MB_OK | MB_ERROR | MB_MOVEABLE);
        if (instance != NULLHANDLE) {
            WinDestroyHelpInstance(instance);
        }
    }
}

}  // namespace
}  // namespace frame_test
