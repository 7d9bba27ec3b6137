/*
 * Checks how a control's prompt turns a menu choice or typed text into a parameter value.
 * PromptUserInput opens either a menu or a text field, depending on the parameter; the test
 * surface records what was opened and plays the user's answer. Typed text is parsed, clamped and
 * set on the control, which passes it to the plug-in. The fixture's surface is attached first and
 * controls are added afterwards, so tests that need a certain control value set it themselves.
 */
#include <gtest/gtest.h>

#include "TestControl.h"
#include "TestGraphics.h"
#include "TestPlug.h"

namespace
{

enum Params
{
  kGain,
  kMode,
  kFlag,
  kPlainFlag,
  kCount,
  kNegated,
  kNumParams
};

class PromptTest : public ::testing::Test
{
protected:
  // kFlag and kPlainFlag are both two-valued bools, but only kFlag has display texts, which is
  // what decides between menu and text field. The surface is attached while it has no controls, so
  // the push of parameter values on attaching reaches none. The plug-in then owns it, and the
  // fixture must not delete g.
  PromptTest()
  {
    plug.GetParam(kGain)->InitDouble("Dry", -20.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
    IParam* mode = plug.GetParam(kMode);
    mode->InitEnum("Sonification Type", 1, 2, "", "");
    mode->SetDisplayText(0, "Continuous");
    mode->SetDisplayText(1, "Clipping");
    IParam* flag = plug.GetParam(kFlag);
    flag->type = kTypeBool;
    flag->InitEnum("Flag", 0, 2, "", "");
    flag->SetDisplayText(0, "Off");
    flag->SetDisplayText(1, "On");
    plug.GetParam(kPlainFlag)->type = kTypeBool;
    plug.GetParam(kPlainFlag)->InitEnum("Plain", 0, 2, "", "");
    plug.GetParam(kCount)->type = kTypeInt;
    plug.GetParam(kCount)->InitEnum("Count", 3, 11, "", "");
    plug.GetParam(kNegated)->InitDouble("Negated", -6.0, -12.0, 0.0, 0.5, "", "", 1.0);
    plug.GetParam(kNegated)->negateDisplay = true;
    g = new TestGraphics(&plug, 200, 100);
    plug.AttachGraphics(g);
  }

  TestControl* Add(int paramIdx)
  {
    TestControl* control = new TestControl(&plug, IRECT(20, 10, 72, 96), paramIdx);
    control->DisablePrompt(false);
    g->AttachControl(control);
    return control;
  }

  // The value of a fresh control at 0.5 for parameter paramIdx after the text is typed
  // into its prompt.
  double ValueAfterTyping(int paramIdx, const char* typed)
  {
    TestControl* control = Add(paramIdx);
    // 0.5 is the result of none of the typed cases, so a text that had no effect would show up as
    // 0.5.
    control->SetValueFromPlug(0.5);
    // SetFromStringAfterPrompt gets a writable buffer, so the literal is copied. Texts longer than
    // 31 characters would be cut off.
    char text[32];
    std::snprintf(text, sizeof(text), "%s", typed);
    g->SetFromStringAfterPrompt(control, plug.GetParam(paramIdx), text);
    return control->GetValue();
  }

  IRECT area{20, 10, 72, 96};
  TestPlug plug{kNumParams};
  TestGraphics* g;
};

TEST_F(PromptTest, EnumParameterGetsAMenuWithTheCurrentValueChecked)
{
  TestControl* control = Add(kMode);
  control->SetValueFromPlug(1.0);
  // The answer is prepared before the prompt, because the menu call returns the choice at once.
  // Item 0 differs from the current item 1, so the choice must change the value.
  g->AnswerMenusWith(0);
  g->PromptUserInput(control, plug.GetParam(kMode), &area);
  ASSERT_EQ(1, g->menuCalls);
  ASSERT_EQ(2u, g->lastMenuItems.size());
  EXPECT_EQ("Continuous", g->lastMenuItems[0].text);
  EXPECT_EQ(kMenuItemNoFlags, g->lastMenuItems[0].flags);
  EXPECT_EQ("Clipping", g->lastMenuItems[1].text);
  EXPECT_EQ(kMenuItemChecked, g->lastMenuItems[1].flags);
  EXPECT_EQ(area, g->lastMenuRect);
  EXPECT_DOUBLE_EQ(0.0, control->GetValue());
  EXPECT_EQ(0.0, plug.GetParam(kMode)->value);  // the choice reached the core
}

TEST_F(PromptTest, DismissedMenuChangesNothing)
{
  TestControl* control = Add(kMode);
  control->SetValueFromPlug(1.0);
  plug.events.clear();
  // -1 stands for a menu closed without a choice.
  g->AnswerMenusWith(-1);
  g->PromptUserInput(control, plug.GetParam(kMode), &area);
  EXPECT_EQ(1, g->menuCalls);
  EXPECT_DOUBLE_EQ(1.0, control->GetValue());
  EXPECT_TRUE(plug.events.empty());
}

TEST_F(PromptTest, KindAndDisplayTextsChooseMenuOrTextField)
{
  struct Case
  {
    int param;
    bool menu;
  } cases[] = {{kMode, true}, {kFlag, true}, {kPlainFlag, false}, {kCount, false}, {kGain, false}};
  for (const Case& c : cases)
  {
    TestControl* control = Add(c.param);
    // The surface counts over the whole test, so each case compares with the counts before its own
    // prompt.
    const int menusBefore = g->menuCalls, entriesBefore = g->textEntryCalls;
    g->PromptUserInput(control, plug.GetParam(c.param), &area);
    EXPECT_EQ(c.menu ? 1 : 0, g->menuCalls - menusBefore) << c.param;
    EXPECT_EQ(c.menu ? 0 : 1, g->textEntryCalls - entriesBefore) << c.param;
  }
}

TEST_F(PromptTest, TextFieldShowsTheNumberInTheControlsStyle)
{
  TestControl* control = Add(kGain);
  control->GetText()->size = 14;
  g->PromptUserInput(control, plug.GetParam(kGain), &area);
  ASSERT_TRUE(g->textEntryOpen);
  // The text is the parameter's value of -20 in its own units, not the control's normalized one.
  EXPECT_EQ("-20.0", g->textEntry.initialText);
  EXPECT_EQ(14, g->textEntry.style.size);
  EXPECT_EQ(area, g->textEntry.rect);
  EXPECT_EQ(plug.GetParam(kGain), g->textEntry.param);
  EXPECT_EQ(control, g->textEntry.control);
}

TEST_F(PromptTest, TypedNumberSetsTheParameterThroughTheControl)
{
  TestControl* control = Add(kGain);
  control->PromptUserInput();
  // The unit after the number is ignored: -30.5 lies halfway between -61 and 0, so the control
  // gets 0.5.
  plug.events.clear();
  ASSERT_TRUE(g->TypeIntoTextEntry("-30.5 dB"));
  EXPECT_DOUBLE_EQ(0.5, control->GetValue());
  EXPECT_DOUBLE_EQ(-30.5, plug.GetParam(kGain)->value);
  ASSERT_FALSE(plug.events.empty());
  EXPECT_EQ(TestPlug::EventKind::InformChange, plug.events[0].kind);
  EXPECT_FALSE(g->TypeIntoTextEntry("1"));  // the field has closed
}

TEST_F(PromptTest, TypedTextOutsideTheRangeOrWithoutANumberClamps)
{
  struct Case
  {
    const char* typed;
    // Text without a number reads as 0, which is this parameter's maximum, so "abc" gives 1.0 just
    // as the too large "5" does.
    double normalized;
  } cases[] = {{"5", 1.0}, {"-100", 0.0}, {"abc", 1.0}, {"-61k", 0.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.normalized, ValueAfterTyping(kGain, c.typed)) << c.typed;
}

TEST_F(PromptTest, NegatedDisplayNegatesTheTypedNumber)
{
  TestControl* control = Add(kNegated);
  g->PromptUserInput(control, plug.GetParam(kNegated), &area);
  EXPECT_EQ("6.0", g->textEntry.initialText);
  // The range is -12 to 0, so a 6 taken without negation would be clamped to 0 instead of giving
  // -6.
  g->TypeIntoTextEntry("6");
  EXPECT_DOUBLE_EQ(-6.0, plug.GetParam(kNegated)->value);
}

TEST_F(PromptTest, TypedDisplayTextOfAnEnumIsMappedExactly)
{
  struct Case
  {
    const char* typed;
    // The match is case-sensitive. "clipping" matches no display text and gives 0.0, the first
    // value, rather than leaving the control at 0.5.
    double value;
  } cases[] = {{"Clipping", 1.0}, {"clipping", 0.0}, {"Continuous", 0.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, ValueAfterTyping(kMode, c.typed)) << c.typed;
}

TEST_F(PromptTest, TextOfAFieldWithoutParameterGoesToTheControl)
{
  struct TextTaker : TestControl
  {
    using TestControl::TestControl;
    void TextFromTextEntry(const char* text) override { taken = text; }
    std::string taken;
  };
  TextTaker* control = new TextTaker(&plug, area);
  g->AttachControl(control);
  // The last argument is the parameter. As it is null, the typed text goes unparsed to
  // TextFromTextEntry.
  g->CreateTextEntry(control, control->GetText(), &area, "", nullptr);
  g->TypeIntoTextEntry("hello");
  EXPECT_EQ("hello", control->taken);
}

TEST_F(PromptTest, PromptWithoutControlParameterOrAreaDoesNothing)
{
  TestControl* control = Add(kGain);
  char text[] = "-3";
  g->PromptUserInput(nullptr, plug.GetParam(kGain), &area);
  g->PromptUserInput(control, nullptr, &area);
  g->PromptUserInput(control, plug.GetParam(kGain), nullptr);
  g->SetFromStringAfterPrompt(control, nullptr, text);
  EXPECT_EQ(0, g->textEntryCalls);
  EXPECT_EQ(0, g->menuCalls);
  // Still the default, so none of the four calls got as far as setting a value.
  EXPECT_DOUBLE_EQ(-20.0, plug.GetParam(kGain)->value);
}

TEST(AtofKTest, LetterKIsTheDecimalPointAndAThousand)
{
  struct Case
  {
    const char* text;
    // In "1k5" the k stands where the decimal point would, so it reads as 1.5 times 1000. A second
    // K, as in "1k2K", multiplies no further, and a k without digits gives 0.
    double value;
  } cases[] = {{"1k5", 1500.0}, {"2.5k", 2500.0}, {"-3K", -3000.0}, {"12 kHz", 12000.0},
               {"10", 10.0},    {"k", 0.0},       {"1k2K", 1200.0}, {"", 0.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, IPlugBase::atof_k(c.text)) << c.text;
}

}  // namespace
