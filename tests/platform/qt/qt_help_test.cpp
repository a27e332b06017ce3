// The help library and the help window: panels by number, as HM_DISPLAY_HELP asks for them.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/qt/help_library.h"
#include "tests/platform/base/temp_prefix.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// Covers the path from help library text to the panel a user reads: ParseHelpLibrary turns the
// text into panels keyed by number, HelpPanelHtml turns one panel into HTML, and a help instance
// made from a library file shows it in a window. The first two tests work on strings alone. The
// HelpWindowTest cases start from a file, create an instance, send HM_DISPLAY_HELP and then read
// the window, which they must finish with before they destroy the instance. The expected titles,
// line counts, links and search hits depend on this text, so a change here shifts them.
const char* const kLibrary =
    "TOLV.HLP 1\n"
    "@panel 5\n"
    "Shell\n"
    "The Shell page names the two shells.\n"
    "It shows each value.\n"
    "\n"
    "## COMSPEC\n"
    "- Yes writes <the> statement\n"
    "- No stops & ends\n"
    "@panel 12\n"
    "About\n"
    "@panel 1\n"
    "Tollvane\n"
    "Tollvane reads C:\\CONFIG.SYS and the line IFS=C:\\OS2\\HPFS.IFS /CACHE:64 from "
    "D:\\OS2\\BOOT\n"
    "at once. Note: the line stays.\n"
    "\n"
    "See the Shell page.\n";

TEST(HelpLibraryTest, ReadsPanelsWithTitlesAndText) {
    std::string error;
    const std::optional<HelpLibrary> library = ParseHelpLibrary(kLibrary, &error);
    ASSERT_TRUE(library.has_value()) << error;
    ASSERT_EQ(library->size(), 3u);
    EXPECT_EQ(library->at(5).title, "Shell");
    // The title is not counted. The six are two sentences, the empty line, the heading and two
    // list items.
    EXPECT_EQ(library->at(5).lines.size(), 6u);
    EXPECT_EQ(library->at(12).title, "About");
    // A title with nothing after it still makes a valid panel.
    EXPECT_TRUE(library->at(12).lines.empty());

    const std::string html = HelpPanelHtml(library->at(5));
    EXPECT_NE(html.find("<h2>Shell</h2>"), std::string::npos);
    // The lines of a paragraph run on as one paragraph.
    EXPECT_NE(html.find("<p>The Shell page names the two shells. It shows each value.</p>"),
              std::string::npos);
    EXPECT_NE(html.find("<h3>COMSPEC</h3>"), std::string::npos);
    EXPECT_NE(html.find("<ul>\n<li>Yes writes &lt;the&gt; statement</li>\n"
                        "<li>No stops &amp; ends</li>\n</ul>"),
              std::string::npos);

    // With the library, a mention of another panel leads there; a panel never links to
    // itself, and a title without " page" after it stays text.
    const std::string linked = HelpPanelHtml(library->at(1), &*library, 1);
    // Panel 1 says "See the Shell page." and panel 5 is titled Shell, so the title alone becomes
    // the link and " page" stays outside it.
    EXPECT_NE(linked.find("See the <a href=\"panel:5\">Shell</a> page."), std::string::npos)
        << linked;
    // Panel 5 says "The Shell page" about itself, which would match its own title. The third
    // argument names the panel being written, so that this mention stays text.
    EXPECT_EQ(HelpPanelHtml(library->at(5), &*library, 5).find("href"), std::string::npos);
    EXPECT_EQ(LinkedPanel("panel:5"), 5u);
    EXPECT_EQ(LinkedPanel("http://x"), std::nullopt);
}

TEST(HelpLibraryTest, RefusesMalformedLibraries) {
    // One fault each, in order: no header, another number in the header, text before the first
    // panel, a panel without a number, a number with a letter behind it, a number used twice, an
    // empty line where the title belongs, and a last panel that ends before its title.
    const std::vector<std::string> malformed = {
        "",
        "TOLV.HLP 2\n@panel 1\nMain\n",
        "TOLV.HLP 1\nstray text\n@panel 1\nMain\n",
        "TOLV.HLP 1\n@panel\nMain\n",
        "TOLV.HLP 1\n@panel 1x\nMain\n",
        "TOLV.HLP 1\n@panel 1\nMain\n@panel 1\nAgain\n",
        "TOLV.HLP 1\n@panel 1\n\nNo title above\n",
        "TOLV.HLP 1\n@panel 1\nMain\n@panel 2\n",
    };
    for (const std::string& text : malformed) {
        std::string error;
        EXPECT_FALSE(ParseHelpLibrary(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(HelpLibraryTest, EveryWindowOfTheHelpTableHasAPanelSource) {
    const char* source = std::getenv("TOLLVANE_SOURCE_DIR");
    if (source == nullptr) {
        GTEST_SKIP() << "TOLLVANE_SOURCE_DIR is not set";
    }
    // The numbers have gaps (13, 14 and 16 to 18 are absent), so a plain range would ask for files
    // that the table does not name. HelpLibraryFromSources in the program tests repeats this list.
    for (const ULONG panel : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 15u, 19u}) {
        const std::filesystem::path file =
            std::filesystem::path(source) / "resources" / "help" / (std::to_string(panel) + ".txt");
        const std::string text = testing::TempPrefix::Read(file);
        std::string error;
        // A source file holds neither header nor panel line. Both are put before it here, so the
        // file's first line is read as the title and must not be empty.
        const std::optional<HelpLibrary> library =
            ParseHelpLibrary("TOLV.HLP 1\n@panel " + std::to_string(panel) + "\n" + text, &error);
        ASSERT_TRUE(library.has_value()) << file << ": " << error;
        EXPECT_FALSE(library->at(panel).lines.empty()) << file << " has no text";
    }
}

// Gives each test its own library file in a temporary directory. The tests create the help
// instance themselves, because some of them need one that fails or a new one for each font.
class HelpWindowTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        library_ = prefix_.root() / "TOLV.HLP";
        testing::TempPrefix::Write(library_, kLibrary);
    }
    testing::TempPrefix prefix_;
    std::filesystem::path library_;
};

TEST_F(HelpWindowTest, HelpInstanceShowsThePanelAskedFor) {
    HELPINIT init;
    init.pszHelpWindowTitle = "Tollvane";
    init.pszHelpLibraryName = library_.string();
    const HWND help = WinCreateHelpInstance(NULLHANDLE, &init);
    ASSERT_NE(help, NULLHANDLE);
    // Creating the instance opens nothing. The window comes with the first panel asked for.
    EXPECT_EQ(Display().HelpWindow(), nullptr);

    // HM_RESOURCEID says that the first parameter is a panel number, and a reply of 0 means that
    // the panel was shown.
    EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(5), MPFROMSHORT(HM_RESOURCEID)), 0);
    QtHelpWindow* window = Display().HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tollvane Help - Shell"));
    EXPECT_EQ(window->PanelNumber(), 5u);
    const QString shown = window->Browser().toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Shell")));
    EXPECT_TRUE(shown.contains(QStringLiteral("No stops & ends")));

    // A panel that the library lacks is not shown.
    EXPECT_NE(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(77), MPFROMSHORT(HM_RESOURCEID)), 0);
    // The failed request must leave the panel shown before it in place, not an empty window.
    EXPECT_EQ(window->PanelNumber(), 5u);

    WinDestroyHelpInstance(help);
    // The window goes with its instance, so the pointer held above must not be used from here on.
    EXPECT_EQ(Display().HelpWindow(), nullptr);
}

TEST_F(HelpWindowTest, OpensSizedByTheDesktopsTextWithinTheScreensRoom) {
    HELPINIT init;
    init.pszHelpWindowTitle = "Tollvane";
    init.pszHelpLibraryName = library_.string();
    const QFont before = QApplication::font();
    QSize normal, large;
    QRect largeFrame;
    // Each font size gets a new instance, since the size under test is the one the window opens
    // with. The large size must come last because of the frame kept below.
    for (const double points : {9.0, 40.0}) {
        QFont font = before;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        const HWND help = WinCreateHelpInstance(NULLHANDLE, &init);
        WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(5), MPFROMSHORT(HM_RESOURCEID));
        ASSERT_NE(Display().HelpWindow(), nullptr);
        (points < 10 ? normal : large) = Display().HelpWindow()->size();
        // Overwritten in each round, so after the loop it holds the frame of the 40 point window.
        largeFrame = Display().HelpWindow()->frameGeometry();
        WinDestroyHelpInstance(help);
    }
    QApplication::setFont(before);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // Tests the size alone, by laying it at the corner of the room. The large window below is
    // tested with its real position and its frame.
    EXPECT_TRUE(room.contains(QRect(room.topLeft(), normal)));
    // A text too large for the screen still opens the window whole within its room.
    EXPECT_GT(large.width(), normal.width());
    EXPECT_TRUE(room.contains(largeFrame));
}

TEST_F(HelpWindowTest, ContentsLeadsToTheMainPanelAndEscapeCloses) {
    HELPINIT init;
    init.pszHelpWindowTitle = "Tollvane";
    init.pszHelpLibraryName = library_.string();
    const HWND help = WinCreateHelpInstance(NULLHANDLE, &init);
    ASSERT_NE(help, NULLHANDLE);
    // Starts on a panel other than the contents, as the button is disabled once the contents show.
    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(12), MPFROMSHORT(HM_RESOURCEID));
    QtHelpWindow* window = Display().HelpWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->ContentsButton().isEnabled());
    window->ContentsButton().click();
    EXPECT_EQ(window->PanelNumber(), kContentsPanel);
    EXPECT_FALSE(window->ContentsButton().isEnabled()) << "already there";

    ShowActive(window);
    // The key goes to the browser inside the window, where a reader's focus would be, and must
    // still close the window around it.
    PressKey(&window->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    WinDestroyHelpInstance(help);
}

TEST_F(HelpWindowTest, LinksBackForwardAndSearchLeadThroughThePanels) {
    HELPINIT init;
    init.pszHelpWindowTitle = "Tollvane";
    init.pszHelpLibraryName = library_.string();
    const HWND help = WinCreateHelpInstance(NULLHANDLE, &init);
    ASSERT_NE(help, NULLHANDLE);
    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(12), MPFROMSHORT(HM_RESOURCEID));
    QtHelpWindow* window = Display().HelpWindow();
    ASSERT_NE(window, nullptr);
    // The first panel has nothing before or after it, so neither direction is open yet.
    EXPECT_FALSE(window->BackButton().isEnabled());
    EXPECT_FALSE(window->ForwardButton().isEnabled());
    for (QPushButton* button :
         {&window->BackButton(), &window->ForwardButton(), &window->ContentsButton()}) {
        EXPECT_TRUE(button->text().contains(QLatin1Char('&'))) << button->text().toStdString();
    }

    // Contents, then the link of panel 1's "the Shell page" (the Shell panel's title).
    window->ContentsButton().click();
    const QString html = window->Browser().toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("panel:5"))) << html.toStdString();
    // Follows the link by its target, without a mouse click, so the test does not depend on where
    // the text lies. The way is now 12, 1, 5.
    window->FollowLink(QStringLiteral("panel:5"));
    EXPECT_EQ(window->PanelNumber(), 5u);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tollvane Help - Shell"));

    // Back twice goes through the panels shown, Forward comes again.
    window->BackButton().click();
    EXPECT_EQ(window->PanelNumber(), 1u);
    window->BackButton().click();
    EXPECT_EQ(window->PanelNumber(), 12u);
    EXPECT_FALSE(window->BackButton().isEnabled());
    window->ForwardButton().click();
    EXPECT_EQ(window->PanelNumber(), 1u);
    // A new panel from the middle of the way forgets the way onwards.
    window->FollowLink(QStringLiteral("panel:5"));
    // The way stood at 1 with 5 ahead. Following a link to 5 drops that old entry and adds a new
    // one, so nothing lies ahead although the number is the same.
    EXPECT_FALSE(window->ForwardButton().isEnabled());

    // The search lists the panels that hold every word, in either case.
    window->SearchField().setText(QStringLiteral("comspec YES"));
    // Panel 5 has COMSPEC in its heading and "Yes" in a list item, so the words may stand in
    // different lines.
    ASSERT_EQ(window->SearchResults().count(), 1);
    EXPECT_EQ(window->SearchResults().item(0)->text(), QStringLiteral("Shell"));
    window->SearchField().setText(QStringLiteral("tollvane"));
    ASSERT_EQ(window->SearchResults().count(), 1);
    // Sends the signal that choosing a row would send, so no mouse position or focus is needed.
    emit window->SearchResults().itemActivated(window->SearchResults().item(0));
    EXPECT_EQ(window->PanelNumber(), 1u);
    window->SearchField().setText(QStringLiteral("nowhere"));
    ASSERT_EQ(window->SearchResults().count(), 1);
    // A search without a hit also fills one row, so the count alone cannot tell the two apart. The
    // row without flags can be neither selected nor activated.
    EXPECT_EQ(window->SearchResults().item(0)->flags(), Qt::NoItemFlags) << "no panel holds it";
    WinDestroyHelpInstance(help);
}

TEST_F(HelpWindowTest, NoLineBreaksAfterTheColonOfAPath) {
    HELPINIT init;
    init.pszHelpWindowTitle = "Tollvane";
    init.pszHelpLibraryName = library_.string();
    const HWND help = WinCreateHelpInstance(NULLHANDLE, &init);
    ASSERT_NE(help, NULLHANDLE);
    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(1), MPFROMSHORT(HM_RESOURCEID));
    QTextDocument& document = *Display().HelpWindow()->Browser().document();
    const QFontMetrics metrics(document.defaultFont());
    // The longest piece that must stay whole. Widths start above it, because a narrower line could
    // not hold it unbroken and would prove nothing.
    const int widest = metrics.horizontalAdvance(QStringLiteral("IFS=C:\\OS2\\HPFS.IFS"));
    for (int width = widest + 20; width < 700; width += 9) {
        document.setTextWidth(width);
        (void)document.size();  // lays the text out
        const QTextBlock paragraph = document.findBlock(
            static_cast<int>(document.toPlainText().indexOf(QStringLiteral("Tollvane reads"))));
        QTextLayout* layout = paragraph.layout();
        // Leaves out the last line, which ends with the paragraph and not at a break.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString text = paragraph.text().mid(line.textStart(), line.textLength());
            // U+2060 is the invisible word joiner. Left in place, one standing after the colon
            // would hide a break there from the check below.
            text.remove(QChar(0x2060));
            // A line may end after "Note: ", with its space, never right after a colon.
            EXPECT_FALSE(text.endsWith(QLatin1Char(':')))
                << "width " << width << ": \"" << text.toStdString() << "\"";
        }
        // With no lines the loop above would check nothing and still pass.
        ASSERT_GT(layout->lineCount(), 0);
    }
    // "Note: the" still breaks after its colon, and a copy holds the paths as they are.
    EXPECT_NE(HelpPanelHtml(ParseHelpLibrary(kLibrary, nullptr)->at(1)).find("Note: the"),
              std::string::npos);
    Display().HelpWindow()->Browser().selectAll();
    Display().HelpWindow()->Browser().copy();
    // An exact match, so a word joiner left inside a copied path would make it fail.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(
        QStringLiteral("IFS=C:\\OS2\\HPFS.IFS /CACHE:64")));
    WinDestroyHelpInstance(help);
}

TEST_F(HelpWindowTest, NoHelpInstanceWithoutAUsableLibrary) {
    testing::TempPrefix::Write(prefix_.root() / "BAD.HLP", "not a help library\n");
    // One file does not exist and the other lacks the header, so both opening and parsing must be
    // able to refuse.
    for (const std::filesystem::path& path :
         {prefix_.root() / "MISSING.HLP", prefix_.root() / "BAD.HLP"}) {
        HELPINIT init;
        init.pszHelpWindowTitle = "Tollvane";
        init.pszHelpLibraryName = path.string();
        EXPECT_EQ(WinCreateHelpInstance(NULLHANDLE, &init), NULLHANDLE) << path;
        // A refused library must leave no half-made instance behind that could still answer for a
        // panel.
        EXPECT_FALSE(Display().ShowHelpPanel(5));
    }
}

}  // namespace
}  // namespace tollvane::qt_test
