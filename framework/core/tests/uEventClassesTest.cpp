#include "uEventClasses.h"

#include <gtest/gtest.h>

TEST(EventLevels, TextRoundTrip)
{
    struct Case { QString text; quint8 level; };
    const Case cases[] = {{" log_err ", LOG_ERR}, {"LOG_DEBUG", LOG_DEBUG}, {"nonsense", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TEventHandlerClass::TextToLevel(c.text), c.level) << c.text.toStdString();
    EXPECT_EQ(TEventHandlerClass::LevelToText(9), "LOG_UNKNOWN");
}
