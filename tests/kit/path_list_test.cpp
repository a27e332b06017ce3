#include "kit/path_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Elements = std::vector<std::string>;

// Taking a value apart and putting it together again: what a Save without changes writes.
TEST(PathList, SplitsIntoWholeElementsAndJoinsThemClosed) {
    const std::string longElement = "C:\\" + std::string(300, 'D');
    struct Case {
        std::string value;
        Elements elements;
        std::string joined;
    };
    const Case cases[] = {
        {"C:\\OS2;C:\\OS2\\MDOS;C:\\;",
         {"C:\\OS2", "C:\\OS2\\MDOS", "C:\\"},
         "C:\\OS2;C:\\OS2\\MDOS;C:\\;"},
        // Text behind the last ';' is a last element, so that a Save keeps it.
        {"C:\\OS2;C:\\TOOLS", {"C:\\OS2", "C:\\TOOLS"}, "C:\\OS2;C:\\TOOLS;"},
        {"C:\\ONLY", {"C:\\ONLY"}, "C:\\ONLY;"},
        // Blanks and tabs around an element go; an empty place is an element that Save drops.
        {" C:\\OS2 ;\t; C:\\A B ;  ", {"C:\\OS2", "", "C:\\A B"}, "C:\\OS2;C:\\A B;"},
        {";;", {"", ""}, ""},
        {"", {}, ""},
        {"   ", {}, ""},
        {longElement + ";" + longElement,
         {longElement, longElement},
         longElement + ";" + longElement + ";"},
    };
    for (const Case& c : cases) {
        const Elements elements = SplitPathList(c.value);
        EXPECT_EQ(elements, c.elements) << "value \"" << c.value.substr(0, 40) << "\"";
        EXPECT_EQ(JoinPathList(elements), c.joined) << "value \"" << c.value.substr(0, 40) << "\"";
    }
}

}  // namespace
