/*
 * Checks when the controls call their handlers. A click calls at once, while the check box, radio
 * group and selector call only when their state really changes. Each test counts or logs the
 * calls, so a missing call and a surplus one both fail.
 */
#include "platform/ui/controls.h"

#include <gtest/gtest.h>
#include <string>

TEST(Controls, ClickRunsTheHandlerAtOnce)
{
    int runs = 0;
    ui::click([&] { ++runs; });
    ui::click([&] { ++runs; });
    // An empty handler must be accepted and do nothing.
    ui::click({});
    EXPECT_EQ(runs, 2);
}

TEST(Controls, CheckBoxRunsItsHandlerOnlyOnChange)
{
    std::string log;
    ui::CheckBox box;
    // The handler reads the box itself, so the log also proves that the new state is in place
    // before the handler runs.
    box.setOnClick([&] { log += box.checked() ? "1" : "0"; });
    box.setChecked(false);
    box.setChecked(true);
    box.setChecked(true);
    box.toggle();
    EXPECT_EQ(log, "10");
}

TEST(Controls, RadioGroupRunsTheNewlyCheckedButtonOnly)
{
    std::string log;
    ui::RadioGroup group({[&] { log += "a"; }, [&] { log += "b"; }, [&] { log += "c"; }}, 0);
    group.check(0); // already checked
    group.check(2);
    group.check(2);
    group.check(3); // no such button
    group.check(-1);
    group.check(1);
    EXPECT_EQ(log, "cb");
    EXPECT_TRUE(group.isChecked(1));
    EXPECT_FALSE(group.isChecked(2));
}

TEST(Controls, SelectorHoldsItsRangeAndRunsOnANewPosition)
{
    int changes = 0;
    ui::Selector bar(0, 4, 0, [&] { ++changes; });
    bar.setPosition(0);
    EXPECT_EQ(changes, 0);
    bar.setPosition(3);
    EXPECT_EQ(changes, 1);
    bar.setPosition(9); // to 4
    EXPECT_EQ(bar.position(), 4);
    bar.setPosition(4);
    EXPECT_EQ(changes, 2);
    bar.setPosition(-5);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(changes, 3);
}
