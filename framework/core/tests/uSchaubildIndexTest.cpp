/*
 * Checks that a key finds its page in an index of "key=page" lines given as raw bytes.
 */
#include "uSchaubildIndex.h"

#include <gtest/gtest.h>

TEST(SchaubildIndex, PageOfAKey)
{
    // Keys ignore case and the first match wins, so mulde never reaches zweite.htm. CR, LF or both
    // end a line, and backslashes become slashes. The literal is split after \xfc because the d
    // would otherwise count as a hex digit.
    const QByteArray index = "; Schaubilder\r\n"
                             "Mulde = hilfe\\mulde.htm \r\n"
                             "MULDE=zweite.htm\n"
                             "Rigole=rigole.htm\r"
                             "=leer.htm\r\n"
                             "S\xfc" "d=sued.htm\r\n";
    struct Case { QString Key; QString Page; };
    const Case cases[] = {
        {"mulde", "hilfe/mulde.htm"},
        {"Rigole", "rigole.htm"},
        {QString::fromUtf8("Süd"), "sued.htm"},
        {"", ""},
        {"fehlt", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SchaubildIndexPage(index, c.Key), c.Page) << c.Key.toStdString();
}
